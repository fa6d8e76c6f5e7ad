/*
 * Small widgets that know nothing of the fill logic: each takes its texts, pictures and callbacks
 * from its creator and only reports taps. The zoom bar shows the scale it was built with and does
 * not change it when tapped, so a new scale needs a new bar or a new text on percentLabel().
 * menuIcon() makes the bar's three icons, and tightLines() settles the line height of the button
 * captions.
 */
#include "views/fill/fill_content_controls.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_language_change.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kOutline = 0xFFE5E6EB;
constexpr QRgb kText = 0xFF1D2129;
constexpr int kSelectionSide = 64;

// Languages whose button texts are set tight so two lines fit the button.
bool tightLines()
{
    // The whole code is compared, so another region of a listed language, such as en_GB, does not
    // count.
    const QString code = LocaleUtil::getLocaleCode();
    for (const char *tight : {"ru_RU", "es_ES", "en_US", "de_DE", "ja_JP"})
        if (code == QLatin1String(tight))
            return true;
    return false;
}

BNClick *menuIcon(const QString &picture, std::function<void()> onTap)
{
    auto *icon = new QLabel;
    icon->setPixmap(AppImages::pixmap(picture, FillContentScaleBar::kIconSide));
    // The box is 8 wider and higher than the picture: a 20 pixel icon gets a 28 pixel box, with 4
    // pixels to tap on every side, and fits the bar's height of 36.
    icon->setFixedSize(FillContentScaleBar::kIconSide + 8, FillContentScaleBar::kIconSide + 8);
    icon->setAlignment(Qt::AlignCenter);
    BNClickOptions options;
    options.borderRadius = 4;
    return new BNClick(icon, std::move(onTap), options);
}

} // namespace

FillEmptyWidget::FillEmptyWidget(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    auto *picture = new QLabel(this);
    picture->setPixmap(AppImages::pixmap(QStringLiteral("icon_template_selection.png"), kSelectionSide));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    // The text is given as a function instead of a string, so that it can be fetched again for
    // another language.
    auto *text = BNLanguageChange::label(new QLabel(this), [] { return LocaleTextUtil::text(QStringLiteral("hint_template_selection")); });
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #3370FF; font-size: 14px;"));
    column->addWidget(text);
    column->addStretch(1);
}

void FillEmptyWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release, and only inside the box, so a press can still be called off by dragging
    // away. onTap_ is tested because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

FillContentButton::FillContentButton(const QString &text, const QString &imageName, std::function<void()> onTap,
                                     QWidget *parent)
    : QWidget(parent)
{
    // The widget is only a shell: everything visible, and the tap, is passed to a BNButton that
    // fills it without margins.
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.height = kHeight;
    options.cornerRadius = 6;
    options.fillColor = QColor(Qt::white);
    options.border = BNBorderSide{1, QColor::fromRgba(kOutline)};
    options.padding = QMargins(10, 0, 10, 0);
    options.text = text;
    // A listed language gets a line height of 1.0; for the others none is set.
    options.textStyle = BNTextStyle{QColor::fromRgba(kText), 13, 400, tightLines() ? std::optional<qreal>(1.0) : std::nullopt};
    // The caption breaks at the place its language's text marks, so that both buttons and the zoom bar
    // keep their whole captions beside the print panel in the narrowest window.
    options.maxLines = 2;
    options.icon = AppImages::pixmap(imageName, kIconSide);
    options.iconSize = QSize(kIconSide, kIconSide);
    options.spacing = 6;
    options.cursor = Qt::PointingHandCursor;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new BNButton(options));
}

QString FillContentScaleBar::percentText(double scale)
{
    // The conversion to int drops the fraction and does not round: 0.456 shows as 45%.
    return QString::number(int(scale * 100)) + QLatin1Char('%');
}

FillContentScaleBar::FillContentScaleBar(double scale, std::function<void()> onZoomIn, std::function<void()> onZoomOut,
                                         std::function<void()> onFit, QWidget *parent)
    : QWidget(parent)
{
    // The same height as FillContentButton, so the bar lines up with the buttons beside it.
    setFixedSize(kWidth, kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    // On screen zooming out comes first, at the left, although onZoomIn is the earlier parameter;
    // keep each picture with its callback when reordering.
    row->addWidget(menuIcon(QStringLiteral("preview_scale_small.png"), std::move(onZoomOut)));
    percent_ = new QLabel(percentText(scale), this);
    percent_->setAlignment(Qt::AlignCenter);
    // The number takes the spare width, so the icons stay in place whether it has one digit or
    // three.
    row->addWidget(percent_, 1);
    row->addWidget(menuIcon(QStringLiteral("preview_scale_big.png"), std::move(onZoomIn)));
    auto *separator = new QWidget(this);
    separator->setFixedSize(1, 16);
    separator->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    row->addSpacing(4);
    row->addWidget(separator);
    row->addSpacing(4);
    row->addWidget(menuIcon(QStringLiteral("preview_scale_fit.png"), std::move(onFit)));
}

void FillContentScaleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(kOutline));
    painter.setBrush(Qt::white);
    // Inset by half a pixel so that the thin outline is drawn sharp and whole.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
