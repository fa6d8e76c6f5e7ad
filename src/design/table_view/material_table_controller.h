// The data table's model: the columns and rows of one data-source sheet, their ticks, the row filter and the
// per-column bindings to label variables.
#pragma once

#include "canvas/change_notifier.h"
#include "kesql/data_source_bean.h"
#include "ostrel/lv_barcode_type.h"
#include "ostrel/lv_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One column of the data table: its place in the data rows, its shown name and its binding for the import.
struct TableHeadData {
    static constexpr int kCheckIndex = -1;

    TableHeadData() = default;
    TableHeadData(int index, QString title, QString name, bool selected)
        : index(index), title(std::move(title)), name(std::move(name)), selected(selected)
    {
    }

    int index = 0;
    QString title;
    QString name;
    bool selected = false;
    // Layout in the table view: minimum width, share of the spare width, and a priority that keeps the column in
    // place while the table scrolls sideways (0: it scrolls).
    double width = 100;
    double flex = 1;
    double freezePriority = 0;
    NodeCode trfNodeCode = NodeCode::text;
    std::optional<LvBarcodeType> trfBarcodeType;
    std::optional<QString> variable;

    // The tick column the view puts in front of the data columns.
    static TableHeadData check();

    bool isCheck() const { return index == kCheckIndex; }
    bool isBindVariable() const { return variable && !variable->isEmpty(); }

    struct Changes {
        std::optional<bool> selected;
        std::optional<QString> variable;
        bool removeVariable = false;
        std::optional<NodeCode> trfNodeCode;
        std::optional<LvBarcodeType> trfBarcodeType;
        bool removeTrfBarcodeType = false;
        std::optional<double> width;
    };
    // A new column with the given changes; index, title, name, flex and freeze priority always stay.
    TableHeadData copyWith(const Changes &changes) const;

    bool operator==(const TableHeadData &) const = default;
};

// One data row: ticked for import or not, and its texts as the data source gave them. A row of a sheet reads
// its texts from the sheet's rows, which every row and every copy of it share.
struct TableRowData {
    TableRowData() = default;
    TableRowData(bool selected, const QStringList &values) : m_sheet{values}, selected(selected) {}
    TableRowData(bool selected, SheetRows sheet, qsizetype row)
        : m_sheet(std::move(sheet)), m_row(qint32(row)), selected(selected)
    {
    }

private:
    // First, so that the tick packs in beside the row's place: a sheet has a record per row.
    SheetRows m_sheet;
    qint32 m_row = 0;

public:
    bool selected = true;

    QStringList values() const { return m_sheet.value(m_row); }
    // The text under a column; a short row reads as empty text where it has no cell.
    QString valueAt(int index) const { return m_sheet.cell(m_row, index); }
    bool contains(const QString &text) const { return m_row < m_sheet.size() && m_sheet.rowContains(m_row, text); }
    // The rows this row reads from and its place among them.
    const SheetRows &sheet() const { return m_sheet; }
    qsizetype sheetRow() const { return m_row; }
};

// One scroll direction of a table view. The view attaches while it shows the table, so that the model can send it
// back to the start; a detached axis ignores jumps.
class TableScrollAxis {
public:
    using JumpTo = std::function<void(int offset)>;

    void attach(JumpTo jumpTo) { m_jumpTo = std::move(jumpTo); }
    void detach() { m_jumpTo = nullptr; }
    bool isAttached() const { return bool(m_jumpTo); }
    void jumpTo(int offset) const
    {
        if (m_jumpTo)
            m_jumpTo(offset);
    }

private:
    JumpTo m_jumpTo;
};

struct TableViewScrollController {
    TableScrollAxis horizontal;
    TableScrollAxis vertical;
};

class MaterialTableController : public ChangeNotifier {
public:
    // A row as the table holds it, read and ticked in place; it lives until the table's rows are replaced.
    using Row = TableRowData *;

    // Starts with an empty data source: no columns, no rows, no search text.
    MaterialTableController() = default;

    const DataSourceBean &dataBean() const { return m_dataBean; }
    TableViewScrollController &scrollController() { return m_scrollController; }

    // Shows the sheet: columns and rows are built afresh (the search text stays) and the table scrolls to the start.
    void updateDataBean(DataSourceBean bean);
    // Restores earlier lists; a none list keeps the current one.
    void updateTableData(std::optional<QList<TableHeadData>> heads, std::optional<QList<TableRowData>> rows);

    // Rows: the shown rows are those with a value holding the search text (all rows while it is empty).
    const QList<Row> &rowDataList() const;
    // Every row, whatever the search text.
    const std::vector<TableRowData> &allRowDataList() const { return m_rowDataList; }
    int rowCount() const { return int(rowDataList().size()); }
    QList<Row> selectRows() const;
    int selectedRowCount() const { return int(selectRows().size()); }
    void selectRowsAll(bool selected);
    // index counts in the shown rows.
    void selectRowChanged(bool selected, int index);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // Columns.
    const QList<TableHeadData> &headDataList() const { return m_headDataList; }
    bool isEmpty() const { return m_headDataList.isEmpty(); }
    QList<TableHeadData> selectHeaders() const;
    int selectedColumnCount() const { return int(selectHeaders().size()); }
    // Unticking a column also unbinds it.
    void selectHeadersAll(bool selected);
    void selectHeadChanged(bool selected, int index);
    // none unbinds; an index outside the columns or the current variable changes nothing.
    void setHeadVariable(const std::optional<QString> &variable, int index);
    // A none code or variable keeps the column's own; a none barcode type removes it.
    void setTransformInfo(int index, const std::optional<LvBarcodeType> &barcodeType,
                          const std::optional<NodeCode> &nodeCode, const std::optional<QString> &variable);

    // Column names from the data source's titles: a title seen before gets its position appended, or the
    // next number that gives a name no title has and no column has taken.
    static QStringList columnNames(const QStringList &titles);

private:
    void refilter();

    DataSourceBean m_dataBean;
    TableViewScrollController m_scrollController;
    QString m_searchText;
    QList<TableHeadData> m_headDataList;
    // Held by value and never shared, so that the shown rows may point into it.
    std::vector<TableRowData> m_rowDataList;
    // The shown rows, rebuilt when the rows or the search text change.
    QList<Row> m_shownRows;
};
