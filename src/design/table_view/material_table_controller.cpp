/*
 * Holds the columns and rows of one sheet and tells its listeners after a change. Rows are stored
 * once in m_rowDataList, while m_shownRows holds pointers to those that match the search text; row
 * ticks are written through these pointers, so the shown list must be rebuilt whenever the rows
 * are replaced. Columns are changed by putting an altered copy in their place. Row indexes taken
 * by the methods count in the shown rows, and indexes out of range are ignored.
 */
#include "design/table_view/material_table_controller.h"

#include <QSet>

namespace table_controller_detail {

// Ticking a column keeps its binding; unticking drops it.
TableHeadData::Changes tick(bool selected)
{
    TableHeadData::Changes changes;
    changes.selected = selected;
    changes.removeVariable = !selected;
    return changes;
}

} // namespace table_controller_detail

TableHeadData TableHeadData::check()
{
    // With no flex the column stays 28 wide however much room is spare, and a priority above 0
    // keeps it in place during sideways scrolling.
    TableHeadData check(kCheckIndex, QString(), QString(), false);
    check.width = 28;
    check.flex = 0;
    check.freezePriority = 28;
    return check;
}

TableHeadData TableHeadData::copyWith(const Changes &changes) const
{
    TableHeadData copy = *this;
    if (changes.selected)
        copy.selected = *changes.selected;
    // A none value in the changes means "leave as it is", so clearing needs its own flag; the flag
    // wins when a new value is given too.
    if (changes.removeVariable)
        copy.variable.reset();
    else if (changes.variable)
        copy.variable = changes.variable;
    if (changes.trfNodeCode)
        copy.trfNodeCode = *changes.trfNodeCode;
    if (changes.removeTrfBarcodeType)
        copy.trfBarcodeType.reset();
    else if (changes.trfBarcodeType)
        copy.trfBarcodeType = changes.trfBarcodeType;
    if (changes.width)
        copy.width = *changes.width;
    return copy;
}

QStringList MaterialTableController::columnNames(const QStringList &titles)
{
    // A repeated title is numbered by its position, moving on to the next free number when that name is
    // a title of its own or was already given, so no two columns ever share a name.
    const QSet<QString> allTitles(titles.begin(), titles.end());
    QSet<QString> given;
    QStringList names;
    names.reserve(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString &title = titles.at(i);
        QString name = title;
        if (given.contains(title)) {
            // For the titles A, A, A1 the second A first tries A1, which is a title of its own,
            // and so becomes A2; the third column then keeps A1. The names are A, A2, A1.
            for (qsizetype n = i;; ++n) {
                name = title + QString::number(n);
                if (!allTitles.contains(name) && !given.contains(name))
                    break;
            }
        }
        given.insert(name);
        names.append(name);
    }
    return names;
}

void MaterialTableController::updateDataBean(DataSourceBean bean)
{
    m_dataBean = std::move(bean);
    const QStringList names = columnNames(m_dataBean.head);
    QList<TableHeadData> heads(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        TableHeadData &head = heads[i];
        head.index = int(i);
        head.title = m_dataBean.head.at(i);
        head.name = names.at(i);
        head.selected = true;
    }
    std::vector<TableRowData> rows;
    rows.reserve(size_t(m_dataBean.data.size()));
    for (qsizetype row = 0; row < m_dataBean.data.size(); ++row)
        rows.emplace_back(true, m_dataBean.data, row);
    m_headDataList = std::move(heads);
    // From here until refilter() runs, m_shownRows still points at the replaced rows and must not
    // be read.
    m_rowDataList = std::move(rows);
    refilter();
    // The jumps follow the refilter because an attached view may lay itself out from the shown
    // rows as soon as its scroll position changes.
    m_scrollController.horizontal.jumpTo(0);
    m_scrollController.vertical.jumpTo(0);
    notifyListeners();
}

void MaterialTableController::updateTableData(std::optional<QList<TableHeadData>> heads,
                                              std::optional<QList<TableRowData>> rows)
{
    if (heads)
        m_headDataList = std::move(*heads);
    if (rows) {
        m_rowDataList.assign(rows->cbegin(), rows->cend());
        refilter();
    }
    notifyListeners();
}

// Must run after every change to m_rowDataList or m_searchText. It only picks rows and never
// touches their ticks, so a row that drops out of the search comes back as it was.
void MaterialTableController::refilter()
{
    m_shownRows.clear();
    if (m_searchText.isEmpty())
        m_shownRows.reserve(qsizetype(m_rowDataList.size()));
    for (TableRowData &row : m_rowDataList) {
        if (m_searchText.isEmpty() || row.contains(m_searchText))
            m_shownRows.append(&row);
    }
    // Gives back room left over from a longer earlier list or from growth while appending.
    m_shownRows.squeeze();
}

const QList<MaterialTableController::Row> &MaterialTableController::rowDataList() const
{
    return m_shownRows;
}

// Ticked rows hidden by the search text are left out, and so are not counted by selectedRowCount()
// either.
QList<MaterialTableController::Row> MaterialTableController::selectRows() const
{
    QList<Row> ticked;
    for (const Row &row : m_shownRows) {
        if (row->selected)
            ticked.append(row);
    }
    return ticked;
}

void MaterialTableController::selectRowsAll(bool selected)
{
    // Only shown rows change: if 3 of 10 rows match the search, unticking all leaves the ticks of
    // the other 7 alone.
    for (const Row &row : std::as_const(m_shownRows))
        row->selected = selected;
    notifyListeners();
}

void MaterialTableController::selectRowChanged(bool selected, int index)
{
    if (index < 0 || index >= m_shownRows.size())
        return;
    m_shownRows.at(index)->selected = selected;
    notifyListeners();
}

void MaterialTableController::setSearchText(const QString &text)
{
    // Setting the same text again keeps the scroll position and sends no notification.
    if (text == m_searchText)
        return;
    m_searchText = text;
    refilter();
    m_scrollController.vertical.jumpTo(0);
    notifyListeners();
}

QList<TableHeadData> MaterialTableController::selectHeaders() const
{
    QList<TableHeadData> ticked;
    for (const TableHeadData &head : m_headDataList) {
        if (head.selected)
            ticked.append(head);
    }
    return ticked;
}

void MaterialTableController::selectHeadersAll(bool selected)
{
    QList<TableHeadData> heads;
    heads.reserve(m_headDataList.size());
    for (const TableHeadData &head : std::as_const(m_headDataList))
        heads.append(head.copyWith(table_controller_detail::tick(selected)));
    m_headDataList = std::move(heads);
    notifyListeners();
}

void MaterialTableController::selectHeadChanged(bool selected, int index)
{
    if (index < 0 || index >= m_headDataList.size())
        return;
    m_headDataList[index] = m_headDataList.at(index).copyWith(table_controller_detail::tick(selected));
    notifyListeners();
}

void MaterialTableController::setHeadVariable(const std::optional<QString> &variable, int index)
{
    // The range test comes first because at() needs a valid index. Two none values compare equal,
    // so unbinding an unbound column notifies nobody.
    if (index < 0 || index >= m_headDataList.size() || m_headDataList.at(index).variable == variable)
        return;
    TableHeadData::Changes changes;
    changes.variable = variable;
    // Without the flag, copyWith would take a none variable as "no change" and the old binding
    // would stay.
    changes.removeVariable = !variable.has_value();
    m_headDataList[index] = m_headDataList.at(index).copyWith(changes);
    notifyListeners();
}

void MaterialTableController::setTransformInfo(int index, const std::optional<LvBarcodeType> &barcodeType,
                                               const std::optional<NodeCode> &nodeCode,
                                               const std::optional<QString> &variable)
{
    if (index < 0 || index >= m_headDataList.size())
        return;
    TableHeadData::Changes changes;
    changes.variable = variable;
    changes.trfNodeCode = nodeCode;
    changes.trfBarcodeType = barcodeType;
    changes.removeTrfBarcodeType = !barcodeType.has_value();
    m_headDataList[index] = m_headDataList.at(index).copyWith(changes);
    // Unlike setHeadVariable, this notifies even when the new values equal the old ones.
    notifyListeners();
}
