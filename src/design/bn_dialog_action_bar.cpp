/*
 * Builds a right-aligned row of up to three buttons from the options and routes their presses
 * through one method. That method closes the dialog first, if asked to, with the button's type as
 * the result, and then runs the matching callback. The buttons are made once in the constructor,
 * and the options are kept because the callbacks and the dismiss flag are read at each press.
 */
#include "design/bn_dialog_action_bar.h"
#include "design/dialog_keys.h"

#include "design/bn_button.h"
#include "design/bn_dialog_helper.h"

#include <QHBoxLayout>

namespace action_bar_detail {
constexpr qreal kRadius = 8;
constexpr qreal kTextSize = 12;
constexpr QRgb kNegativeText = 0xFF3B434F;
constexpr QRgb kNegativeFill = 0xFFF0F4FB;
constexpr QRgb kNegativeBorder = 0xFFE4E7ED;
constexpr QRgb kPositiveFill = 0xFF3370FF;
constexpr QRgb kWarningFill = 0xFFFF5252;
} // namespace action_bar_detail

BNDialogActionBar::BNDialogActionBar(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    using namespace action_bar_detail;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    row->addStretch(1);
    auto make = [&](const QString &text, QRgb textColor, QRgb fill, bool bordered, const QMargins &padding,
                    BNDialogButtonType type) {
        BNButtonOptions o;
        o.text = text;
        o.textStyle = BNTextStyle{QColor::fromRgba(textColor), kTextSize, 400, std::nullopt};
        o.tightLineHeight = m_options.wrapLocale;
        o.maxLines = m_options.textMaxLines;
        o.fillColor = QColor::fromRgba(fill);
        o.cornerRadius = kRadius;
        o.clipRadius = kRadius;
        if (bordered)
            o.border = BNBorderSide{1, QColor::fromRgba(kNegativeBorder)};
        o.height = kButtonHeight;
        o.contentPadding = padding; // the border frames the whole button
        // The type is captured by value because this handler outlives the call to make.
        o.onTap = [this, type] { press(type); };
        return new BNButton(o, this);
    };
    bool first = true;
    // The gap goes before each button but the first one shown, so hiding the negative button
    // leaves no stray space ahead of the positive one.
    auto place = [&](BNButton *button) {
        if (!first)
            row->addSpacing(kGap);
        row->addWidget(button);
        first = false;
    };
    if (!m_options.hideNegative) {
        m_negative = make(m_options.negativeText, kNegativeText, kNegativeFill, true, m_options.negativePadding,
                          BNDialogButtonType::negative);
        place(m_negative);
    }
    if (!m_options.hidePositive) {
        // Only this button takes the warning colour; the second positive one keeps the normal
        // fill.
        m_positive = make(m_options.positiveText, 0xFFFFFFFF, m_options.warning ? kWarningFill : kPositiveFill, false,
                          m_options.positivePadding, BNDialogButtonType::positive);
        place(m_positive);
        // Enter gives the positive answer, unless it is a warning's: that one is only ever pressed.
        if (!m_options.warning)
            DialogKeys::set(m_positive, DialogKeys::Key::accept, [this] { press(BNDialogButtonType::positive); });
    }
    if (!m_options.hidePositive2) {
        m_positive2 = make(m_options.positiveText2, 0xFFFFFFFF, kPositiveFill, false, m_options.positivePadding2,
                           BNDialogButtonType::positive2);
        place(m_positive2);
    }
}

void BNDialogActionBar::press(BNDialogButtonType type)
{
    // The second positive button matches neither branch below, so its press is reported only by
    // the type passed here.
    if (m_options.dismissAfterClick)
        BNDialogHelper::dismissFrom(this, QVariant::fromValue(type));
    // The bar lives on until the event loop deletes the closed dialog, so its callbacks may still run.
    if (type == BNDialogButtonType::negative && m_options.onNegative)
        m_options.onNegative(this);
    else if (type == BNDialogButtonType::positive && m_options.onPositive)
        m_options.onPositive(this);
}
