// The import dialog's controller: loads the label and the sheet, binds columns to the label's variables
// or turns them into new nodes, and hands back the bound data source with one filled label per row.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"
#include "views/template/data_source/import/import_data_source_bean.h"
#include "views/template/data_source/import/import_data_source_state.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>
#include <variant>

class CustomFlyoutTargetBuilder;
class EventBus;
class QWidget;
class ServiceLocator;
struct LvExcelHeader;

// A variable of a stored binding and the column it binds to.
struct HeaderBinding {
    QString variable;
    int column = 0;

    bool operator==(const HeaderBinding &other) const = default;
};

// Where a label's stored binding lands among the sheet's column titles, in the binding's order: a title
// that one column has binds that column; a title several columns have (a sheet handed back from an earlier
// import) binds the column the binding was saved from, when the sheet has it; a title no column has, and a
// header without a variable, bind nothing.
QList<HeaderBinding> matchHeaderBindings(const QList<LvExcelHeader> &stored, const QStringList &titles);

class ImportDataSourceLogic : public QObject {
    Q_OBJECT
public:
    // A new node's key is this far above the previous one's.
    static constexpr qint64 kNodeKeyStep = 2;
    // New nodes stand in one column this far from the label's left and top edges, this far apart.
    static constexpr double kNodeInset = 2;
    static constexpr double kNodeGap = 1;

    // A jump to the cloud pane is told on bus.
    ImportDataSourceLogic(std::unique_ptr<ImportDataSourceState> state, EventBus &bus, QObject *parent = nullptr);
    ~ImportDataSourceLogic() override;

    // The controller the open import dialog registered in locator, or null.
    static ImportDataSourceLogic *find(ServiceLocator &locator);

    ImportDataSourceState &state() const { return *state_; }

    void onInit();
    // The first load, behind the loading overlay; the future ends when it has.
    QFuture<void> onReady();
    void onClose();

    QFuture<void> initialLoadTemplate();
    // The label document at the address, or none.
    QFuture<std::optional<LabelDocumentInput>> loadNetTemplateJson(const QString &url);
    QFuture<void> initialLoadTableData();
    QFuture<std::optional<DataSourceBean>> loadTableData(const std::optional<QString> &sheetName);
    QFuture<std::optional<DataSourceBean>> querySheetData(const std::optional<QString> &sheetName);
    QFuture<std::optional<DataSourceBean>> netReadExcel(const std::optional<QString> &sheetName);

    void initBindingHeaderVariable();
    void setBindHeadVariable(const QString &variable, int index);
    void removeBindHeadVariable(int index);
    void onLeftHeadSelect(bool selected, int index);
    void onLeftHeadSelectAll(bool selected);
    // A conversion chosen for one column; a text conversion has no symbology.
    void setTransform(int index, NodeCode nodeCode, const std::optional<LvBarcodeType> &barcodeType);
    // Builds the preview again from the label as loaded plus one new node per selected column. A request
    // made while a build waits for a node starts one more build after it, never one beside it; the future
    // ends when the build that covers the request has.
    QFuture<void> selectHeadersTransformNodes();
    void setTitleVisible(std::optional<bool> visible);

    void showVariableDropdown(CustomFlyoutTargetBuilder *target, int index);
    FluentMenuRows getBindModeFlyoutItems(CustomFlyoutTargetBuilder *target, int index);
    FluentMenuRows getTransformModeFlyoutItems(CustomFlyoutTargetBuilder *target, int index);
    // One menu entry: the current choice in blue with a check mark; a sub-menu entry opens its items.
    static FluentMenuRow buildFlyoutItem(bool selected, const QString &text, const FluentMenuRows &items = {},
                                         std::function<void()> onPressed = {}, bool subItem = false);
    QFuture<void> showSheetsDropdown(CustomFlyoutTargetBuilder *target);
    QFuture<void> updateSheet(const QString &sheetName);
    void onShowDataSourceDropdown(CustomFlyoutTargetBuilder *target);
    QFuture<void> updateDocBean(const DocBean &docBean);

    QFuture<void> onSureImport(QWidget *context);
    std::optional<ImportDataSourceBean> importTemplateDataSource();
    void onBreakLink();
    void onSuerBreakLink(QWidget *context);

    // The translated name of the column's conversion, "" when no choice has its kind.
    QString getTransformName(const TableHeadData &head) const;
    // Every row of the sheet, unfiltered, as records of their own.
    QList<TableRowData> allRows() const;

signals:
    // The dialog's views rebuild from the state.
    void updateUI();

private:
    // What an import starts from, taken on the UI thread: the label exported with the chosen columns bound,
    // and the ticked rows, which share the sheet's cells. Filling the rows from it touches nothing the dialog
    // may still change.
    struct ImportStart {
        LabelTemplateStoragePtr label;
        // The ticked rows in table order: as places in the one sheet they read (a sheet read for the dialog,
        // or rows handed back from one import), else, read from several, as records of their own.
        SheetRows sheet;
        QList<qint32> sheetRows;
        QList<TableRowData> rows;

        qsizetype size() const { return sheetRows.isEmpty() ? rows.size() : sheetRows.size(); }
    };
    // The checks, each refusal said; none when the import cannot start.
    std::optional<ImportStart> startImport();
    // One filled document per row, in row order; none at all when the label binds no column.
    static RowDocuments fillRows(const ImportStart &start);
    ImportDataSourceBean importResult(RowDocuments storages) const;
    void update() { emit updateUI(); }
    void startTransformRun();
    void transformColumn(int position, qint64 base, double y);
    void finishTransformRun();
    // The first row that passes the search filter, or none.
    std::optional<QStringList> firstShownRow() const;

    std::unique_ptr<ImportDataSourceState> state_;
    EventBus &bus_;
    // Preview builds: one at a time, each waiting request served by the next.
    bool transformRunning_ = false;
    bool transformPending_ = false;
    int transformRun_ = 0;
    QList<std::shared_ptr<QPromise<void>>> transformWaiting_;
    QList<std::shared_ptr<QPromise<void>>> transformServed_;
};
