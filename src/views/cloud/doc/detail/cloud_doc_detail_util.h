// The controller of a cloud data document's detail view: which sheet (or table) is shown, its rows, and the
// two ways from the data to an editor tab, onto a chosen template or onto a new label.
#pragma once

#include "app/bean/doc_bean.h"
#include "design/table_view/material_table_controller.h"
#include "kesql/data_source_bean.h"
#include "views/dialog/data_source_choice.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class TemplateBean;

class CloudDocDetailUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int kSheetPickerMaxWidth = 200;

    explicit CloudDocDetailUtil(QObject *parent = nullptr);

    DocBean docBean;
    QString sheetName;
    QStringList sheetNames;
    MaterialTableController tableController;
    std::function<void()> onUpdate;

    // Every change of the table rebuilds the view.
    void loadConfig();
    // The first read: every sheet's name, then the stored sheet (read a second time) or the first one.
    QFuture<void> loadData();
    // A connection is read on this computer, a file by the server; none when either fails.
    QFuture<std::optional<DataSourceBean>> netReadExcel(const std::optional<QString> &sheetName = std::nullopt);
    // change: the sheet already shown is not read again.
    QFuture<void> updateSheet(const QString &name, bool change = true);
    // The sheet list attached to the sheet box.
    QFuture<void> onSubTitle(QWidget *context);
    // The data bound to the variables of a template the user chooses.
    QFuture<void> onTemplateCheck();
    // The data's columns made into elements of a new label.
    QFuture<void> onTemplateAdd();
    void updateUI();

private:
    QFuture<void> importInto(const TemplateBean &templateBean, ImportDataRelationMode mode, bool alwaysNewTab);
};
