/*
 * Lets the user pick a colour by dragging on a saturation/value field, a hue bar and an opacity
 * bar, or by typing it in a hex field. The four fractions hue_, saturation_, value_ and alpha_ are
 * the only colour state; color() composes them on demand. Input reaches them by setColor or by
 * pick, and both then refresh the hex field and repaint. setColor stays silent, while pick and
 * typed text report to onColorChanged_. The track rectangles are derived from the widget's size
 * each time, so painting and hit testing agree.
 */
#include "vevuzevido/views/widgets/hsv_color_area.h"

#include "vevuzevido/state/mv_utils.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

HsvColorArea::HsvColorArea(QColor color, QLineEdit *hexField, std::function<void(QColor)> onColorChanged,
                           QWidget *parent)
    : QWidget(parent), hexField_(hexField), onColorChanged_(std::move(onColorChanged))
{
    setCursor(Qt::CrossCursor);
    setColor(color);
    if (hexField_) {
        // textEdited fires for the user's edits but not for setText, so the writes made by
        // writeHex and below don't come back here.
        connect(hexField_, &QLineEdit::textEdited, this, [this](const QString &text) {
            const std::optional<QColor> typed = parseHex(text);
            if (!typed || *typed == this->color())
                return;
            const QString keep = hexField_->text();
            setColor(*typed);
            hexField_->setText(keep); // what the user typed stays as typed
            if (onColorChanged_)
                onColorChanged_(*typed);
        });
    }
}

QColor HsvColorArea::color() const
{
    return QColor::fromHsvF(float(hue_), float(saturation_), float(value_), float(alpha_)).toRgb();
}

void HsvColorArea::setColor(QColor color)
{
    const QColor hsv = color.toHsv();
    // Grey has no hue of its own: keep the one shown.
    if (hsv.hsvHueF() >= 0)
        hue_ = hsv.hsvHueF();
    saturation_ = hsv.hsvSaturationF();
    value_ = hsv.valueF();
    alpha_ = color.alphaF();
    // HSV floats may not give back the exact bytes: keep the caller's colour where they differ.
    if (this->color().rgba() != color.rgba()) {
        const QColor exact = QColor::fromRgba(color.rgba()).toHsv();
        saturation_ = exact.hsvSaturationF();
        value_ = exact.valueF();
    }
    writeHex();
    update();
}

std::optional<QColor> HsvColorArea::parseHex(const QString &text)
{
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    switch (digits.size()) {
    case 6:
        // Six digits carry no alpha, so the top byte is filled in as opaque: 336699 becomes
        // 0xFF336699.
        return QColor::fromRgba(0xFF000000u | number);
    case 8:
        return QColor::fromRgba(number);
    default:
        return std::nullopt;
    }
}

QRect HsvColorArea::svRect() const
{
    const int side = width() - 2 * kThumbRoom;
    return QRect(kThumbRoom, kThumbRoom, side, side / 2);
}

QRect HsvColorArea::hueRect() const
{
    const QRect sv = svRect();
    const int below = height() - (sv.bottom() + 1);
    // The height left over by the two bars is split into three gaps: above the hue bar, between
    // the bars and below the opacity bar. At the hinted 300 by 208 the field ends at 150, leaving
    // 58, and (58 - 28) / 3 gives 10. A lower widget keeps kGap, so the bars may then run past its
    // bottom edge.
    const int gap = std::max(kGap, (below - 2 * kBarHeight) / 3);
    return QRect(sv.left(), sv.bottom() + 1 + gap, sv.width(), kBarHeight);
}

QRect HsvColorArea::alphaRect() const
{
    const QRect hue = hueRect();
    // Moves down by the same gap plus one bar height: at the hinted size, from 160 by 10 + 14 to
    // 184.
    return hue.translated(0, hue.top() - (svRect().bottom() + 1) + kBarHeight);
}

namespace hsv_color_area_detail {

// A thumb of the given radius about centre, its white ring included.
QRectF thumbAround(QPointF centre, qreal radius)
{
    // The ring's pen is centred on the circle's edge, so half of it lies outside the radius: a
    // radius of 7 gives a 16 by 16 square.
    const qreal r = radius + HsvColorArea::kThumbRing / 2;
    return QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

} // namespace hsv_color_area_detail

QRectF HsvColorArea::svThumbRect() const
{
    const QRect sv = svRect();
    // Value grows upwards while y grows downwards, hence 1 - value_; pick inverts it the same way.
    return hsv_color_area_detail::thumbAround(
        QPointF(sv.left() + saturation_ * sv.width(), sv.top() + (1 - value_) * sv.height()), kSvThumbRadius);
}

QRectF HsvColorArea::hueThumbRect() const
{
    const QRect hue = hueRect();
    return hsv_color_area_detail::thumbAround(QPointF(hue.left() + hue_ * hue.width(), hue.top() + kBarHeight / 2.0),
                                              kBarThumbRadius);
}

QRectF HsvColorArea::alphaThumbRect() const
{
    const QRect alpha = alphaRect();
    return hsv_color_area_detail::thumbAround(
        QPointF(alpha.left() + alpha_ * alpha.width(), alpha.top() + kBarHeight / 2.0), kBarThumbRadius);
}

QSize HsvColorArea::sizeHint() const
{
    const int side = 300 - 2 * kThumbRoom;
    // One gap each above, between and below the bars, matching the split in hueRect: 10 + 140 + 30
    // + 28 = 208.
    return QSize(300, kThumbRoom + side / 2 + 3 * kGap + 2 * kBarHeight);
}

void HsvColorArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect sv = svRect();
    QLinearGradient saturation(sv.topLeft(), sv.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsvF(float(hue_), 1, 1));
    // White to pure hue gives the saturation; the black gradient must go on top of it, as it
    // scales the result down to the value.
    painter.fillRect(sv, saturation);
    QLinearGradient value(sv.topLeft(), sv.bottomLeft());
    value.setColorAt(0, Qt::transparent);
    value.setColorAt(1, Qt::black);
    painter.fillRect(sv, value);

    const QRect hue = hueRect();
    QLinearGradient hues(hue.topLeft(), hue.topRight());
    // Seven stops, one every sixth of the circle; i % 6 makes the last one red again, like the
    // first.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0f, 1, 1));
    QPainterPath hueBar;
    hueBar.addRoundedRect(hue, kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(hueBar, hues);

    const QRect alpha = alphaRect();
    QPainterPath alphaBar;
    alphaBar.addRoundedRect(alpha, kBarHeight / 2.0, kBarHeight / 2.0);
    // The clip rounds the checkerboard and the gradient to the bar's shape. Without the restore it
    // would also cut off the thumbs drawn afterwards.
    painter.save();
    painter.setClipPath(alphaBar);
    for (int x = alpha.left(); x < alpha.right(); x += 7) {
        for (int y = alpha.top(), row = 0; y < alpha.bottom(); y += 7, ++row) {
            if (((x - alpha.left()) / 7 + row) % 2)
                painter.fillRect(QRect(x, y, 7, 7), QColor(0xCC, 0xCC, 0xCC));
        }
    }
    QColor opaque = color();
    opaque.setAlpha(255);
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient alphas(alpha.topLeft(), alpha.topRight());
    alphas.setColorAt(0, clear);
    alphas.setColorAt(1, opaque);
    painter.fillRect(alpha, alphas);
    painter.restore();

    // Thumbs filled with the chosen colour.
    const auto thumb = [&](const QRectF &bounds) {
        painter.setPen(QPen(Qt::white, kThumbRing));
        painter.setBrush(color());
        const qreal inset = kThumbRing / 2;
        painter.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
    };
    thumb(svThumbRect());
    thumb(hueThumbRect());
    thumb(alphaThumbRect());
}

void HsvColorArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The room around a track, where its thumb reaches, takes presses too.
    const QMargins room(kThumbRoom, kThumbRoom, kThumbRoom, kThumbRoom);
    // The widened tracks overlap, so the order of tests decides. At the hinted size the field
    // takes presses down to y 154, the hue bar from 155 to 183, including the whole gap between
    // the bars, and the opacity bar from 184.
    if (svRect().marginsAdded(room).contains(at) && at.y() <= svRect().bottom() + kThumbRoom / 2)
        dragging_ = Part::sv;
    else if (hueRect().marginsAdded(room).contains(at))
        dragging_ = Part::hue;
    else if (alphaRect().marginsAdded(room).contains(at))
        dragging_ = Part::alpha;
    else
        dragging_ = Part::none;
    pick(at);
}

void HsvColorArea::mouseMoveEvent(QMouseEvent *event)
{
    // The part chosen at the press stays in force until release, so a drag that leaves its track
    // goes on moving the same thumb, held at the end by the clamp in pick.
    pick(event->position().toPoint());
}

void HsvColorArea::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = Part::none;
}

void HsvColorArea::pick(QPoint at)
{
    const auto fraction = [](int position, int start, int length) {
        // On a track 280 wide starting at 10, x 80 gives 70 / 280 = 0.25. The minimum length of 1
        // avoids dividing by zero in a very narrow widget.
        return std::clamp(double(position - start) / std::max(1, length), 0.0, 1.0);
    };
    switch (dragging_) {
    case Part::none:
        return;
    case Part::sv:
        saturation_ = fraction(at.x(), svRect().left(), svRect().width());
        value_ = 1 - fraction(at.y(), svRect().top(), svRect().height());
        break;
    case Part::hue:
        // Kept just under 1, where the hue circle returns to the red of 0.
        hue_ = std::min(fraction(at.x(), hueRect().left(), hueRect().width()), 0.9999);
        break;
    case Part::alpha:
        alpha_ = fraction(at.x(), alphaRect().left(), alphaRect().width());
        break;
    }
    writeHex();
    update();
    if (onColorChanged_)
        onColorChanged_(color());
}

void HsvColorArea::writeHex()
{
    // A focused field is being edited, and replacing its text would disturb the user's typing.
    if (hexField_ && !hexField_->hasFocus())
        hexField_->setText(MvUtils::colorToHex(color()).mid(1));
}
