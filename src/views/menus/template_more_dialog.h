// The more-menu of a template in the template lists: open, rename, copy, show the file, download and
// delete, each after the menu has closed.
#pragma once

#include "app/bean/template_bean.h"

#include <QFuture>
#include <QWidget>

#include <memory>

class DialogInfoCell;
class EventBus;

struct TemplateMoreFlags {
    bool fromOpen = false;
    bool showCopy = true;
    bool showDownload = false;
    bool showOpenFilePath = false;
};

// The menu's actions on one template; they outlive the menu, which closes before they run.
class TemplateMoreUtil {
public:
    static constexpr int kAfterDialogMs = 100;

    // Renames and deletes are told to the lists through bus.
    TemplateMoreUtil(const TemplateBean &templateBean, TemplateMoreFlags flags, EventBus &bus);

    void onOpen();
    void onOpenPath();
    QFuture<bool> onRename();
    QFuture<bool> onCopy();
    QFuture<bool> onDownload();
    QFuture<bool> onDelete();

    // The refusals shared by rename and delete: open in a tab, or waiting in the upload queue.
    bool checkOpen();
    bool checkSavingNet();

    // The rename of the file, the local row and the cloud record; true when the template now has the title.
    QFuture<bool> updateTitle(const QString &title);
    // The delete of the file, the local row and the cloud record; true when the template is gone.
    QFuture<bool> deleteData();

    const TemplateBean &templateBean() const { return bean_; }

private:
    TemplateBean bean_;
    TemplateMoreFlags flags_;
    EventBus &bus_;
};

class TemplateMoreDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 150;
    static constexpr int kPadding = 8;
    static constexpr int kDeletePadding = 12;

    TemplateMoreDialog(const TemplateBean &templateBean, TemplateMoreFlags flags, EventBus &bus,
                       QWidget *parent = nullptr);

    QList<DialogInfoCell *> rows() const { return rows_; }
    std::shared_ptr<TemplateMoreUtil> util() const { return util_; }

private:
    std::shared_ptr<TemplateMoreUtil> util_;
    QList<DialogInfoCell *> rows_;
};
