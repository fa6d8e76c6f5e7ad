/*
 * Lays out a title on the left and up to two spinning buttons on the right, above a thin line. The
 * constructor builds the fixed part and leaves the rest to apply(), which later callers use to
 * pass new values. The buttons read their callbacks from args_ at tap time, so args_ is the state
 * that ties them together.
 */
#include "views/fill/template_nav_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/rotation_animation_tap.h"
#include "views/main/app_images.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr QRgb kLineColor = 0xFFE5E6EB;
constexpr int kSideMargin = 16;

} // namespace

TemplateNavBar::TemplateNavBar(TemplateNavBarArgs args, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(8);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title_->setFont(bold);
    row->addWidget(title_);
    row->addStretch(1);
    apply(std::move(args));
}

// Takes the address of a callback inside args_, not a copy. Since apply() assigns into the same
// args_, an existing button runs the newest callback even when it was not rebuilt. The pointer
// must therefore refer to a member that lives as long as the button.
RotationAnimationTap *TemplateNavBar::button(const QString &picture, const QString &tooltipKey,
                                             std::function<void()> *callback)
{
    auto *tap = new RotationAnimationTap(AppImages::pixmap(picture, kIconSide), QSize(kIconSide, kIconSide),
                                         [callback] {
                                             if (*callback)
                                                 (*callback)();
                                         },
                                         this);
    FluentTooltipStyle style;
    style.waitDuration = kTooltipWaitMs;
    FluentTooltip::attachTranslated(tap, [tooltipKey] { return LocaleTextUtil::text(tooltipKey); }, style);
    layout()->addWidget(tap);
    return tap;
}

void TemplateNavBar::apply(TemplateNavBarArgs args)
{
    // Compared before args_ is overwritten, as the old flags are gone after the move.
    const bool rebuildButtons = !built_ || args.refresh != args_.refresh || args.reset != args_.reset;
    built_ = true;
    args_ = std::move(args);
    title_->setText(args_.title);
    if (!rebuildButtons)
        return;
    // Both buttons go even if one flag changed: button() appends to the row, so adding refresh
    // alone would place it after reset. Deleting a widget also takes it out of the layout.
    delete refresh_;
    delete reset_;
    refresh_ = args_.refresh ? button(QStringLiteral("nav/nav_refresh.png"), QStringLiteral("generic_refresh"), &args_.onRefresh)
                               : nullptr;
    reset_ = args_.reset ? button(QStringLiteral("nav/nav_reset.png"), QStringLiteral("generic_reset"), &args_.onReset)
                           : nullptr;
}

void TemplateNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(kLineColor));
}
