/*
 * Builds the row of one or two buttons at the foot of a dialog, entirely in the constructor.
 * barButton gives both buttons the same size, padding and text style; the constructor then adds
 * the cancel button's border and the confirm button's hover and highlight colours. A stretch in
 * front pushes the buttons to the end of the row. Each handler goes to its button and may also be
 * registered for a dialog key.
 */
#include "vevuzevido/views/widgets/label_dialog_bottom_bar.h"
#include "design/dialog_keys.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>

namespace label_dialog_bottom_bar_detail {

LabelButtonOptions barButton(const QString &text, QColor textColor, QColor background, std::function<void()> action)
{
    LabelButtonOptions o;
    o.text = text;
    o.textStyle = BNTextStyle{textColor, 12, 400, std::nullopt};
    o.color = background;
    o.radius = 8;
    // Both limits have height 32, so the height is fixed, while the width starts at 84 and may
    // grow with a longer text.
    o.minSize = QSize(84, 32);
    o.maxSize = QSize(QWIDGETSIZE_MAX, 32);
    o.contentPadding = QMargins(8, 0, 8, 0);
    o.onPressed = std::move(action);
    return o;
}

} // namespace label_dialog_bottom_bar_detail

LabelDialogBottomBar::LabelDialogBottomBar(LabelDialogBottomBarOptions options, QWidget *parent) : QWidget(parent)
{
    using label_dialog_bottom_bar_detail::barButton;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(options.padding);
    row->setSpacing(0);
    row->addStretch(1);
    // Escape is the cancel button and Enter the confirm button, unless confirming is coloured as a warning
    // (deleting): that one is only ever pressed.
    const std::function<void()> cancelled = options.onCancel;
    // Both handlers are copied before std::move passes the originals on. A set confirmBgColor
    // leaves this copy empty, so no accept key is registered below.
    const std::function<void()> confirmed = options.confirmBgColor ? std::function<void()>() : options.onConfirm;
    // Without a cancel button cancel_ stays null and no cancel key is registered, even if onCancel
    // is set.
    if (options.showCancelBtn) {
        LabelButtonOptions cancel = barButton(osTr(QStringLiteral("general_cancel")), QColor::fromRgba(0xFF3B434F),
                                              QColor::fromRgba(0xFFF0F4FB), std::move(options.onCancel));
        cancel.border = BNBorderSide{1, QColor::fromRgba(0xFFE4E7ED)};
        cancel_ = new LabelButton(cancel, this);
        if (cancelled)
            DialogKeys::set(cancel_, DialogKeys::Key::cancel, cancelled);
        row->addWidget(cancel_);
        row->addSpacing(16);
    }
    LabelButtonOptions confirm =
        barButton(options.confirmText.value_or(osTr(QStringLiteral("general_confirm"))), Qt::white,
                  options.confirmBgColor.value_or(QColor::fromRgba(kAccent)), std::move(options.onConfirm));
    confirm.hoverColor = QColor(255, 255, 255, 51);
    confirm.highlightColor = QColor(0, 0, 0, 51);
    confirm_ = new LabelButton(confirm, this);
    if (confirmed)
        DialogKeys::set(confirm_, DialogKeys::Key::accept, confirmed);
    row->addWidget(confirm_);
}
