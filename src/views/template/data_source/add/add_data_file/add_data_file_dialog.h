// The add-data-source dialog: a kind column and five pages (Excel, CSV, MySQL, SQL Server, PostgreSQL),
// or one page alone when a kind is given. It closes with the new or edited document, or with no value.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class BNButton;
class BNDialogTitleBar;
class FileDataPage;
class QStackedWidget;
class SqlData;

class ServiceLocator;
struct ScreenContext;

class AddDataFileDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kFullSize{950, 645};
    static constexpr QSize kSingleSize{750, 560};
    static constexpr int kKindColumnWidth = 230;

    // Registers the dialog's page with the dialog registry and routes the SQL bridge's messages to toasts.
    static void installPage(const ScreenContext &context);

    // Reuses a controller already registered in the context's locator, else registers a new one for the
    // dialog's life.
    explicit AddDataFileDialog(const ScreenContext &context, const std::optional<DocBean> &docBean = {},
                               std::optional<FileDocType> singleDocType = {}, QWidget *parent = nullptr);
    ~AddDataFileDialog() override;

    AddDataFileLogic *logic() const { return logic_; }
    BNDialogTitleBar *titleBar() const { return title_; }
    // The kind entries; empty in the single dialog.
    const QList<BNButton *> &kindEntries() const { return entries_; }
    QStackedWidget *stack() const { return stack_; }
    FileDataPage *filePage(int index) const;
    SqlData *sqlPage(int index) const;

private:
    QWidget *kindColumn();
    void refresh();

    QPointer<AddDataFileLogic> logic_;
    BNDialogTitleBar *title_ = nullptr;
    QList<BNButton *> entries_;
    QStackedWidget *stack_ = nullptr;
    ServiceLocator &locator_;
};
