// The print history's date range box: the first and last day of the filter, or their hints, and an icon
// that turns into a clear button while the picker is open and a day is set.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class TemplateDateRangeBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 245;
    static constexpr int kHeight = 32;
    // Room around the box for its glow.
    static constexpr int kGlow = 3;

    // `onDate` is given the box itself, so that the picker opens attached to it.
    TemplateDateRangeBox(std::function<void(QWidget *box)> onDate, std::function<void()> onClear,
                         QWidget *parent = nullptr);

    void setState(const std::optional<QString> &start, const std::optional<QString> &end, bool isOpen);
    bool showsClear() const;
    // The picture of the right icon now.
    QString iconPicture() const;
    // The icon's place in the widget.
    QRect iconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void(QWidget *)> onDate_;
    std::function<void()> onClear_;
    std::optional<QString> start_;
    std::optional<QString> end_;
    bool isOpen_ = false;
    bool iconHover_ = false;
};
