/*
 * Paints a month grid by hand and maps clicks back to dates with the same geometry. monthRect(),
 * cellRect() and gridStart() are shared by drawing, hit testing and dayRect(), so a change to the
 * layout reaches all three together. The state is the first shown month plus an optional start and
 * end. Clicks go through pick(), which updates the selection and emits the signal, while
 * setSelection() changes it silently.
 */
#include "views/dialog/date_range_picker.h"

#include "app/utils/locale_util.h"
#include "design/bn_icons.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kColumns = 7;
// Six weeks always suffice: at most 6 blank cells before the first plus 31 days make 37 of the 42
// cells.
constexpr int kRows = 6;

} // namespace

DateRangePicker::DateRangePicker(Options options, QWidget *parent)
    : QWidget(parent), options_(options), month_(QDate::currentDate())
{
    // At least one month is kept because monthRect() divides by this number.
    options_.months = std::max(1, options_.months);
    month_ = QDate(month_.year(), month_.month(), 1);
}

void DateRangePicker::setSelection(std::optional<QDate> start, std::optional<QDate> end)
{
    start_ = start && start->isValid() ? start : std::nullopt;
    // An end survives only in range mode and beside a valid start, so end_ is never set without
    // start_.
    end_ = options_.range && start_ && end && end->isValid() ? end : std::nullopt;
    if (start_)
        showMonth(*start_);
    update();
}

void DateRangePicker::showMonth(QDate month)
{
    if (!month.isValid())
        return;
    // Kept at the first of the month: gridStart() counts back from that day, and addMonths() would
    // shorten a date such as the 31st.
    month_ = QDate(month.year(), month.month(), 1);
    update();
}

void DateRangePicker::pick(QDate day)
{
    if (!day.isValid())
        return;
    // A click starts afresh in single mode, with no start yet, or once a range is complete.
    if (!options_.range || !start_ || end_) {
        start_ = day;
        end_.reset();
    } else if (day < *start_) {
        // The old start must be saved before it is overwritten: with start 10, a click on 4 gives
        // 4 to 10. Clicking the start again makes a one-day range.
        end_ = *start_;
        start_ = day;
    } else {
        end_ = day;
    }
    update();
    // Also emitted for a half-made range, so listeners have to check end().
    emit selectionChanged();
}

QRect DateRangePicker::monthRect(int index) const
{
    const int gaps = (options_.months - 1) * kMonthGap;
    // With two months in a width of 576, each gets (576 - 20) / 2 = 278 and the second starts at
    // 298.
    const int width = (this->width() - gaps) / options_.months;
    return {index * (width + kMonthGap), 0, width, height()};
}

QRect DateRangePicker::arrowRect(bool previous) const
{
    const int top = (kHeaderHeight - kArrowSide) / 2;
    return previous ? QRect(width() - 2 * kArrowSide, top, kArrowSide, kArrowSide)
                    : QRect(width() - kArrowSide, top, kArrowSide, kArrowSide);
}

QRect DateRangePicker::cellRect(int index, int cell) const
{
    const QRect month = monthRect(index);
    // Integer division leaves a few pixels unused: 278 / 7 gives columns of 39, 273 in total.
    const int cellWidth = month.width() / kColumns;
    const int cellHeight = (month.height() - kHeaderHeight - kWeekHeight) / kRows;
    return {month.x() + (cell % kColumns) * cellWidth, kHeaderHeight + kWeekHeight + (cell / kColumns) * cellHeight,
            cellWidth, cellHeight};
}

// dayOfWeek() is 1 for Monday, so a month starting on a Thursday (4) steps back 3 days and its
// first day lands in cell 3.
QDate DateRangePicker::gridStart(QDate month) const
{
    // Weeks start on Monday.
    return month.addDays(-(month.dayOfWeek() - 1));
}

QRect DateRangePicker::dayRect(QDate day) const
{
    for (int i = 0; i < options_.months; ++i) {
        const QDate month = month_.addMonths(i);
        // The cell index is the distance from the grid start: if the 1st is in cell 3, the 10th is
        // in cell 12, which is row 1, column 5.
        if (day.year() == month.year() && day.month() == month.month())
            return cellRect(i, int(gridStart(month).daysTo(day)));
    }
    return {};
}

std::optional<QDate> DateRangePicker::dayAt(QPoint point) const
{
    for (int i = 0; i < options_.months; ++i) {
        const QDate month = month_.addMonths(i);
        const QDate first = gridStart(month);
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const QDate day = first.addDays(cell);
            // Cells of the neighbouring months are drawn blank, so they must not react to clicks
            // either.
            if (day.month() == month.month() && cellRect(i, cell).contains(point))
                return day;
        }
    }
    return std::nullopt;
}

void DateRangePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (arrowRect(true).contains(point))
        previousMonth();
    else if (arrowRect(false).contains(point))
        nextMonth();
    else if (const auto day = dayAt(point))
        pick(*day);
}

void DateRangePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(kAccent);
    painter.drawPixmap(arrowRect(true).adjusted(6, 6, -6, -6), BNIcons::chevron(16, true));
    painter.drawPixmap(arrowRect(false).adjusted(6, 6, -6, -6), BNIcons::chevron(16, false));
    QFont bold = font();
    bold.setBold(true);
    const QLocale locale(LocaleUtil::getLocaleCode());
    for (int i = 0; i < options_.months; ++i) {
        const QDate month = month_.addMonths(i);
        const QRect area = monthRect(i);
        painter.setFont(bold);
        painter.setPen(QColor(0x22, 0x22, 0x22));
        // The last month's title gives up the width of both arrows, which sit at the widget's
        // right edge.
        const QRect header(area.x() + 8, 0, area.width() - 16 - (i == options_.months - 1 ? 2 * kArrowSide : 0),
                           kHeaderHeight);
        painter.drawText(options_.headerLeft ? header : QRect(area.x(), 0, area.width(), kHeaderHeight),
                         (options_.headerLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                         month.toString(QStringLiteral("yyyy-MM")));
        painter.setFont(font());
        painter.setPen(QColor(0x91, 0x91, 0x91));
        for (int d = 0; d < kColumns; ++d) {
            const QRect cell = cellRect(i, d);
            // QLocale also counts days from 1 for Monday, which matches the column order of
            // gridStart().
            painter.drawText(QRect(cell.x(), kHeaderHeight, cell.width(), kWeekHeight), Qt::AlignCenter,
                             locale.dayName(d + 1, QLocale::NarrowFormat));
        }
        const QDate first = gridStart(month);
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const QDate day = first.addDays(cell);
            if (day.month() != month.month())
                continue;
            const QRect box = cellRect(i, cell);
            const bool edge = (start_ && day == *start_) || (end_ && day == *end_);
            // Strictly between the ends; the ends themselves are marked by discs.
            if (start_ && end_ && day > *start_ && day < *end_)
                painter.fillRect(box, QColor::fromRgba(kRangeFill));
            const int side = std::min(box.width(), box.height()) - 4;
            const QRect circle(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
            // Tested before today, so a selected today gets the filled disc and no ring.
            if (edge) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(accent);
                painter.drawEllipse(circle);
            } else if (day == QDate::currentDate()) {
                painter.setPen(accent);
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle);
            }
            // Has to be set again for each day, because a disc leaves the painter without a pen
            // and the number would not be drawn.
            painter.setPen(edge ? Qt::white : QColor(0x33, 0x33, 0x33));
            painter.drawText(box, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}
