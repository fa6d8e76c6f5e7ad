// A calendar for one date (closing on the first pick) or for a range (closing once it has both ends).
#pragma once

#include "views/dialog/date_selection.h"

#include <QWidget>

#include <optional>

class DateRangePicker;

class DateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSingleSize{300, 300};
    static constexpr QSize kRangeSize{600, 300};

    // Dates are ISO 8601 texts; a text that is not a date selects nothing.
    DateDialog(bool single, const QString &startTime, const QString &endTime, const QString &selectedTime,
               QWidget *parent = nullptr);

    // The date of an ISO 8601 date or date-time text; none when it reads as neither.
    static std::optional<QDate> parseDate(const QString &text);

    bool isSingle() const { return single_; }
    DateRangePicker *picker() const { return picker_; }

private:
    void selectionChanged();

    bool single_;
    DateRangePicker *picker_;
};
