// What the date dialog closes with: one date, or a range with both ends.
#pragma once

#include <QDate>
#include <QMetaType>

#include <variant>

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange &) const = default;
};

using DateSelection = std::variant<QDate, DateRange>;
Q_DECLARE_METATYPE(DateSelection)
