// A pick row of the printer settings: its title, and a box showing the current choice that opens a picker.
#pragma once

#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

// The box of a pick row: the current choice over a rounded frame with a drop-down arrow; a tap hands the
// box to the caller, for a picker to anchor at.
class DeviceSetPickBox : public QWidget {
    Q_OBJECT
public:
    DeviceSetPickBox(QString value, bool white, std::function<void(QWidget *)> onTap, QWidget *parent = nullptr);

    QString value() const { return value_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString value_;
    bool white_;
    std::function<void(QWidget *)> onTap_;
};

// A white box in the rows' frame, for a field and the arrows beside it.
class DeviceSetFramedBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class DeviceSetPpdPickCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 47;
    static constexpr int kBoxHeight = 32;
    static constexpr QRgb kTextColor = 0xFF484A4D;
    static constexpr QRgb kBorderColor = 0xFFE1E1E1;
    static constexpr QRgb kOffColor = 0xFFF5F5F6;
    static constexpr int kGap = 10;

    // Every settings row gives its title one share of the width and its box the other two.
    static QRect boxGeometry(QSize row, int boxHeight);
    static void paintTitle(QPainter &painter, QSize row, const QString &title, int maxLines);
    static void paintBox(QPainter &painter, const QRect &box, QColor fill);

    // onTap gets the box, for the picker to anchor at.
    DeviceSetPpdPickCell(QString title, QString value, bool white, std::function<void(QWidget *box)> onTap,
                         QWidget *parent = nullptr);

    QWidget *box() const { return box_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString title_;
    QWidget *box_;
};
