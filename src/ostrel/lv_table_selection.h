// A rectangle of table cells: first and last row and column, 0-based and inclusive.
#pragma once

#include <QHash>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class LvTableSelection {
public:
    // An end that is not given equals its start: the two-argument form names one cell.
    LvTableSelection(int startRow, int startColumn, std::optional<int> endRow = std::nullopt,
                     std::optional<int> endColumn = std::nullopt)
        : startRow(startRow), endRow(endRow.value_or(startRow)), startColumn(startColumn),
          endColumn(endColumn.value_or(startColumn))
    {
    }

    int startRow;
    int endRow;
    int startColumn;
    int endColumn;

    struct Changes {
        std::optional<int> startRow;
        std::optional<int> endRow;
        std::optional<int> startColumn;
        std::optional<int> endColumn;
    };
    // Each given bound replaces the old one.
    LvTableSelection copy(const Changes &changes) const;
    LvTableSelection copy() const { return *this; }

    bool singCell() const { return startRow == endRow && startColumn == endColumn; }
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool operator==(const LvTableSelection &) const = default;
};

size_t qHash(const LvTableSelection &selection, size_t seed = 0);
