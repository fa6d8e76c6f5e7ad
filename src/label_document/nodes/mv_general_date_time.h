// What the date/time panel edits on date/time nodes and time barcodes alike.
#pragma once

#include "ostrel/lv_enums.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class MvGeneralDateTime {
public:
    virtual ~MvGeneralDateTime() = default;

    // An empty pattern means no date (or no time) part.
    virtual std::optional<QString> getDateFormat() const = 0;
    virtual void setDateFormat(const std::optional<QString> &pattern) = 0;
    virtual std::optional<QString> getTimeFormat() const = 0;
    virtual void setTimeFormat(const std::optional<QString> &pattern) = 0;
    virtual DateType getDateType() const = 0;
    virtual void setDateType(DateType type) = 0;
    // Years, months, days, hours, minutes, seconds added to the clock.
    virtual std::array<int, 6> getOffsetTime() const = 0;
    virtual void setOffsetTime(const std::array<int, 6> &offsets) = 0;
    // Empty for a barcode without time content.
    virtual std::optional<QDateTime> getDateTime() const = 0;
    virtual void setDateTime(const QDateTime &dateTime) = 0;
    // The date-time as shown.
    virtual QString timeText() const = 0;
};
