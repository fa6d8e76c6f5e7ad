// A month calendar that picks one date or a range of dates, one or two months side by side, with month
// navigation arrows.
#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class DateRangePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 36;
    static constexpr int kWeekHeight = 28;
    static constexpr int kMonthGap = 20;
    static constexpr int kArrowSide = 28;
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kRangeFill = 0x333370FF;

    struct Options {
        bool range = false;
        int months = 1;
        // Month titles at the left of their month (else centred).
        bool headerLeft = true;
    };

    explicit DateRangePicker(Options options, QWidget *parent = nullptr);

    // The selection shown; for a single date only `start`.
    void setSelection(std::optional<QDate> start, std::optional<QDate> end = {});
    std::optional<QDate> start() const { return start_; }
    std::optional<QDate> end() const { return end_; }
    // The first month shown (its first day).
    QDate firstMonth() const { return month_; }
    void showMonth(QDate month);
    void previousMonth() { showMonth(month_.addMonths(-1)); }
    void nextMonth() { showMonth(month_.addMonths(1)); }

    // What a click on the day does: one date replaces the selection; in a range the first click starts a
    // new range and the second ends it (swapping when it lies before the start).
    void pick(QDate day);
    // Where a day of a shown month is drawn; empty when it is not shown.
    QRect dayRect(QDate day) const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect monthRect(int index) const;
    QRect arrowRect(bool previous) const;
    QRect cellRect(int index, int cell) const;
    std::optional<QDate> dayAt(QPoint point) const;
    QDate gridStart(QDate month) const;

    Options options_;
    QDate month_;
    std::optional<QDate> start_;
    std::optional<QDate> end_;
};
