/*
 * Lays out and draws a settings row: a right-aligned title and, beside it, a framed box with the
 * current value. The row paints the title and places its child box on each resize; the box paints
 * itself and reports taps. DeviceSetFramedBox gets the same frame through the static paintBox.
 */
#include "views/device/set/device_set_ppd_pick_cell.h"

#include "design/bn_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kInset = 10;
constexpr QSize kArrowSize(14, 11);

} // namespace

DeviceSetPickBox::DeviceSetPickBox(QString value, bool white, std::function<void(QWidget *)> onTap, QWidget *parent)
    : QWidget(parent), value_(std::move(value)), white_(white), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

// A tap counts when the left button is released inside the box, so dragging off before letting go
// cancels it.
void DeviceSetPickBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_(this);
}

void DeviceSetPickBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DeviceSetPpdPickCell::paintBox(painter, rect(),
                                   white_ ? QColor(Qt::white) : QColor::fromRgba(DeviceSetPpdPickCell::kOffColor));
    const QRect arrow(QPoint(width() - kInset - kArrowSize.width(), (height() - kArrowSize.height()) / 2), kArrowSize);
    painter.drawPixmap(arrow, QPixmap(QStringLiteral(":/assets/images/arrow_data_down.png")));
    BNTextStyle style;
    style.size = 12;
    style.color = QColor::fromRgba(DeviceSetPpdPickCell::kTextColor);
    // In a box 200 wide the arrow starts at 176 and the text runs from 10 to 166, one inset short
    // of it.
    const QRectF text(kInset, 0, arrow.left() - 2 * kInset, height());
    BNTextPainter::draw(painter, text, value_, style, 2, Qt::AlignLeft | Qt::AlignVCenter);
}

DeviceSetPpdPickCell::DeviceSetPpdPickCell(QString title, QString value, bool white,
                                           std::function<void(QWidget *box)> onTap, QWidget *parent)
    : QWidget(parent), title_(std::move(title)),
      box_(new DeviceSetPickBox(std::move(value), white, std::move(onTap), this))
{
    setFixedHeight(kHeight);
    setMinimumWidth(240);
}

QRect DeviceSetPpdPickCell::boxGeometry(QSize row, int boxHeight)
{
    // The share must equal the title width in paintTitle, or the two overlap or drift apart. A row
    // 310 wide gives the title 100 and the box 200, starting at 110.
    const int share = (row.width() - kGap) / 3;
    return QRect(share + kGap, (row.height() - boxHeight) / 2, row.width() - share - kGap, boxHeight);
}

void DeviceSetPpdPickCell::paintTitle(QPainter &painter, QSize row, const QString &title, int maxLines)
{
    BNTextStyle style;
    style.color = QColor::fromRgba(kTextColor);
    BNTextPainter::draw(painter, QRectF(0, 0, (row.width() - kGap) / 3, row.height()), title, style, maxLines,
                        Qt::AlignRight | Qt::AlignVCenter);
}

void DeviceSetPpdPickCell::paintBox(QPainter &painter, const QRect &box, QColor fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset puts the one-pixel outline on pixel centres, keeping it sharp and
    // inside the box.
    frame.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(frame, fill);
    painter.setPen(QColor::fromRgba(kBorderColor));
    painter.drawPath(frame);
}

void DeviceSetFramedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DeviceSetPpdPickCell::paintBox(painter, rect(), Qt::white);
}

void DeviceSetPpdPickCell::resizeEvent(QResizeEvent *)
{
    box_->setGeometry(boxGeometry(size(), kBoxHeight));
}

void DeviceSetPpdPickCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintTitle(painter, size(), title_, 2);
}
