/*
 * Draws a fixed-size box with two optional days and an icon, and turns left clicks into one of two
 * callbacks. setState() supplies the days and the open flag, the mouse handlers keep a hover flag,
 * and painting chooses colours and icon from these. A click changes neither the days nor the open
 * flag here: the box shows a change only when setState() is called with it.
 */
#include "views/template/record/template_date_range_box.h"

#include "app/utils/locale_text_util.h"
#include "views/main/app_images.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kBorderGrey = 0xFFDCDFE6;
constexpr QRgb kTextColor = 0xFF333333;
constexpr QRgb kHintColor = 0xFFA8ABB2;
constexpr int kIcon = 16;
constexpr int kPadding = 12;
constexpr qreal kRadius = 4;

} // namespace

TemplateDateRangeBox::TemplateDateRangeBox(std::function<void(QWidget *)> onDate, std::function<void()> onClear,
                                           QWidget *parent)
    : QWidget(parent), onDate_(std::move(onDate)), onClear_(std::move(onClear))
{
    // The glow needs its margin on both sides, so the widget measures 251 x 38 around a box of 245
    // x 32.
    setFixedSize(kWidth + 2 * kGlow, kHeight + 2 * kGlow);
    // Without tracking, Qt sends move events only while a button is held, and the icon would not
    // react to plain hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TemplateDateRangeBox::setState(const std::optional<QString> &start, const std::optional<QString> &end, bool isOpen)
{
    start_ = start;
    end_ = end;
    isOpen_ = isOpen;
    update();
}

bool TemplateDateRangeBox::showsClear() const
{
    // One day is enough, so a range with only a start or only an end can be cleared as well.
    return isOpen_ && (start_ || end_);
}

QString TemplateDateRangeBox::iconPicture() const
{
    if (!isOpen_)
        return QStringLiteral("icon_date_n.png");
    if (!showsClear())
        return QStringLiteral("icon_date_s.png");
    return iconHover_ ? QStringLiteral("icon_date_clear_s.png") : QStringLiteral("icon_date_clear_n.png");
}

QRect TemplateDateRangeBox::iconRect() const
{
    // Measured from the box's right edge: x = 3 + 245 - 12 - 16 = 220 and y = 3 + (32 - 16) / 2 =
    // 11.
    return QRect(kGlow + kWidth - kPadding - kIcon, kGlow + (kHeight - kIcon) / 2, kIcon, kIcon);
}

void TemplateDateRangeBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset centres the one-pixel border on whole pixels, so antialiasing does not
    // smear it over two; the size is one less to keep it within the box.
    const QRectF box(kGlow + 0.5, kGlow + 0.5, kWidth - 1, kHeight - 1);
    if (isOpen_) {
        QColor glow = QColor::fromRgba(kBlue);
        glow.setAlpha(40);
        // The pen is 6 wide and centred on the outline, so 3 pixels fall outside as the glow. The
        // inner half is hidden by the white box painted next, which is why the glow comes first.
        painter.setPen(QPen(glow, kGlow * 2));
        painter.drawRoundedRect(box, kRadius, kRadius);
    }
    painter.setPen(QPen(QColor::fromRgba(isOpen_ ? kBlue : kBorderGrey), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, kRadius, kRadius);

    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const int textLeft = kGlow + kPadding;
    // With the icon at 220 the text runs from 15 to 212, a width of 197. Each day then gets (197 -
    // 16) / 2 = 90, rounded down, and the second starts at 15 + 90 + 16 = 121.
    const int textWidth = iconRect().left() - 8 - textLeft;
    const int dash = 16;
    const int half = (textWidth - dash) / 2;
    const auto drawDay = [&](const std::optional<QString> &day, const char *hint, int left) {
        painter.setPen(QColor::fromRgba(day ? kTextColor : kHintColor));
        const QString text = day ? *day : LocaleTextUtil::text(QString::fromLatin1(hint));
        painter.drawText(QRect(left, kGlow, half, kHeight), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, half));
    };
    drawDay(start_, "hint_time_start", textLeft);
    painter.setPen(QColor::fromRgba(kHintColor));
    painter.drawText(QRect(textLeft + half, kGlow, dash, kHeight), Qt::AlignCenter, QStringLiteral("-"));
    drawDay(end_, "hint_time_end", textLeft + half + dash);
    painter.drawPixmap(iconRect(), AppImages::pixmap(iconPicture(), kIcon));
}

void TemplateDateRangeBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so
    // letting go outside cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The target is 4 pixels larger than the icon on each side, 24 x 24, and matches the hover
    // area in mouseMoveEvent. A click there returns early, so clearing does not also call onDate_.
    if (showsClear() && iconRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        if (onClear_)
            onClear_();
        return;
    }
    if (onDate_)
        onDate_(this);
}

void TemplateDateRangeBox::mouseMoveEvent(QMouseEvent *event)
{
    const bool hover = iconRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint());
    if (hover != iconHover_) {
        iconHover_ = hover;
        update();
    }
}

void TemplateDateRangeBox::leaveEvent(QEvent *)
{
    // The pointer can leave the widget without a move event outside the icon, so the hover flag is
    // reset here too.
    if (iconHover_) {
        iconHover_ = false;
        update();
    }
}
