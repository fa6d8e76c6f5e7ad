/*
 * Copies, serializes, prints and hashes a cell rectangle, taking its four bounds as they are
 * given.
 */
#include "ostrel/lv_table_selection.h"

#include <nlohmann/json.hpp>

LvTableSelection LvTableSelection::copy(const Changes &changes) const
{
    // Both ends are passed explicitly so the constructor does not reset them to the starts: moving
    // startRow from 2 to 1 with endRow 4 gives rows 1 to 4.
    return LvTableSelection(changes.startRow.value_or(startRow), changes.startColumn.value_or(startColumn),
                            changes.endRow.value_or(endRow), changes.endColumn.value_or(endColumn));
}

nlohmann::ordered_json LvTableSelection::toJson() const
{
    nlohmann::ordered_json json;
    json["start_row"] = startRow;
    json["end_row"] = endRow;
    json["start_column"] = startColumn;
    json["end_column"] = endColumn;
    return json;
}

QString LvTableSelection::toString() const
{
    return QStringLiteral("LvTableSelection(startRow: %1, endRow: %2, startColumn: %3, endColumn: %4)")
        .arg(startRow)
        .arg(endRow)
        .arg(startColumn)
        .arg(endColumn);
}

size_t qHash(const LvTableSelection &selection, size_t seed)
{
    return qHashMulti(seed, selection.startRow, selection.endRow, selection.startColumn, selection.endColumn);
}
