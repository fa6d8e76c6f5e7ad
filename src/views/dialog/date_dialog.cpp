/*
 * Hosts a DateRangePicker and turns its selection into the dialog's result. ISO texts are parsed
 * into the initial selection; later picks arrive by signal and dismiss the dialog once the
 * selection is complete.
 */
#include "views/dialog/date_dialog.h"

#include "views/dialog/date_range_picker.h"
#include "views/dialog/dialog_registry.h"

#include <QDateTime>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 12;

} // namespace

std::optional<QDate> DateDialog::parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Surrounding blanks are ignored, and a date-time that is accepted loses its time part.
    if (const QDate date = QDate::fromString(trimmed, Qt::ISODate); date.isValid())
        return date;
    if (const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs); time.isValid())
        return time.date();
    return std::nullopt;
}

// Single mode shows one month with its title at the left, range mode two with centred titles.
DateDialog::DateDialog(bool single, const QString &startTime, const QString &endTime, const QString &selectedTime,
                       QWidget *parent)
    : QWidget(parent), single_(single),
      picker_(new DateRangePicker({!single, single ? 1 : 2, single}))
{
    setFixedSize(single ? kSingleSize : kRangeSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(picker_);
    if (single)
        picker_->setSelection(parseDate(selectedTime));
    else
        picker_->setSelection(parseDate(startTime), parseDate(endTime));
    // Presetting dates cannot close the dialog, as setSelection() does not emit this signal.
    connect(picker_, &DateRangePicker::selectionChanged, this, &DateDialog::selectionChanged);
}

void DateDialog::selectionChanged()
{
    const auto start = picker_->start();
    if (!start)
        return;
    if (single_)
        dismissDateDialog(DateSelection(*start));
    else if (const auto end = picker_->end())
        dismissDateDialog(DateSelection(DateRange{*start, *end}));
}
