/*
 * Draws the colour row and reports swatch clicks. configure stores the new arguments and makes the
 * controls again only when the colour, margin or disabled state differs. The buttons reach back
 * through a guarded pointer to clickSwatch and showHelp, which read the stored arguments, so a
 * kept button still uses the latest callback.
 */
#include "vevuzevido/views/edit_views/edit_color.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/mv_locale_text_style.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace edit_color_detail {

constexpr int kHelpSize = 16;
constexpr double kDisabledWhite = 0.8;

// Moves each channel towards white by `share`; the result is opaque. With 0.8, black becomes 0 *
// 0.2 + 0.8 = 0.8 on every channel, and red keeps 1.0 while its green and blue rise to 0.8.
QColor blendWhite(const QColor &color, double share)
{
    return QColor::fromRgbF(float(color.redF() * (1 - share) + share), float(color.greenF() * (1 - share) + share),
                            float(color.blueF() * (1 - share) + share));
}

} // namespace edit_color_detail

void EditColor::configure(EditColorArgs args)
{
    using namespace edit_color_detail;
    // onChanged is left out because std::function objects cannot be compared with each other. The
    // arguments are therefore stored before the early return, or a kept row would go on calling an
    // outdated callback. content() is null before the first build, which forces one.
    const bool same = content() && args.color == args_.color && args.topMargin == args_.topMargin &&
                      args.disabled == args_.disabled;
    args_ = std::move(args);
    if (same)
        return;
    const MivoraTheme &theme = MivoraTheme::instance();
    QVBoxLayout *column = nullptr;
    QWidget *box = columnBox(column);
    column->setContentsMargins(0, args_.topMargin, 0, 0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    titleRow->addWidget(new EditLabelTitle(osTr(QStringLiteral("general_color"))));
    QPointer<EditColor> self(this);
    LabelButtonOptions help;
    help.icon = EditIcons::pixmap(QStringLiteral("ic_help"), kHelpSize);
    help.hoverIcon = EditIcons::pixmap(QStringLiteral("ic_help"), kHelpSize, kHelpSize, theme.primaryColor);
    help.width = kHelpSize;
    help.height = kHelpSize;
    help.onPressed = [self] {
        if (self)
            self->showHelp();
    };
    titleRow->addWidget(new LabelButton(help), 0, Qt::AlignTop);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto *bar = new QWidget;
    bar->setFixedHeight(kBarHeight);
    auto *swatches = new QHBoxLayout(bar);
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->setSpacing(8);
    for (const QRgb rgb : {kBlack, kRed}) {
        const QColor swatch = QColor::fromRgba(rgb);
        // The comparison includes alpha, so a half-transparent black matches neither swatch and no
        // border is drawn.
        const bool current = args_.color.rgba() == rgb;
        LabelButtonOptions options;
        options.color = args_.disabled ? blendWhite(swatch, kDisabledWhite) : swatch;
        options.radius = 5;
        options.height = kBarHeight;
        options.disabled = args_.disabled;
        // The fill is already blended for the disabled state, so the button gets the same colour
        // for both states.
        options.disabledColor = *options.color;
        if (current)
            options.border = BNBorderSide{2, args_.disabled ? theme.disabledColor : theme.primaryColor};
        options.onPressed = [self, rgb] {
            if (self)
                self->clickSwatch(rgb);
        };
        options.textStyle = MvLocaleTextStyle::mvHeight(BNTextStyle{Qt::white, 12, 400, std::nullopt});
        swatches->addWidget(new LabelButton(options), 1);
    }
    column->addSpacing(EditLabelTitle::kBottomGap);
    column->addWidget(bar);
    setContent(box);
}

void EditColor::clickSwatch(QRgb color)
{
    // args_.color is not changed by a click: the border moves only when the owner calls configure
    // with the new colour.
    if (args_.disabled || args_.color.rgba() == color || !args_.onChanged)
        return;
    args_.onChanged(QColor::fromRgba(color));
}

void EditColor::showHelp()
{
    LabelAlertOptions options;
    options.title = osTr(QStringLiteral("two_color_print"));
    options.confirmText = osTr(QStringLiteral("general_i_see"));
    options.showCancelBtn = false;
    LabelAlertDialog::general(this, osTr(QStringLiteral("two_color_print_alert_msg")), options);
}
