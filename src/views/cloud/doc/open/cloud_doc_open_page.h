// The open-document dialog: one document of a kind, picked from the user's cloud documents or from a
// local file. Its result is the DocBean picked, or nothing.
#pragma once

#include "views/cloud/config/cloud_arg.h"

#include "app/bean/file_doc_type.h"

#include <QWidget>

class BNButton;
class CloudDocOpenListPage;
class EventBus;

class CloudDocOpenPage : public QWidget {
    Q_OBJECT
public:
    CloudDocOpenPage(EventBus &bus, const CloudArg &arg, QWidget *parent = nullptr);

    // Registers the dialog as the page of showCloudDocOpenDialog, whose record is a CloudArg.
    static void installPage(EventBus &bus);
    // The kind a function's documents are of: pdf, excel and csv, any other function other.
    static FileDocType convertDocType(AppFun fun);

    // Selects a side-menu entry and shows its page.
    void changePage(int index);
    // Picks a local file of the dialog's kind and closes the dialog with it.
    void onAdd();

    FileDocType docType() const { return docType_; }
    CloudDocOpenListPage *listPage() const { return list_; }
    BNButton *menuEntry(int index) const;

private:
    void buildMenu();

    FileDocType docType_;
    int index_ = 0;
    QWidget *menu_;
    QList<BNButton *> entries_;
    CloudDocOpenListPage *list_;
};
