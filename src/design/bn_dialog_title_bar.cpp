/*
 * Paints the title directly and keeps a close button as its only child widget. The button's
 * position limits the title's width, so the text is cut again at each paint as the bar is resized.
 * The button and the close key share one action.
 */
#include "design/bn_dialog_title_bar.h"
#include "design/dialog_keys.h"

#include "design/bn_button.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace title_bar_detail {
const BNTextStyle kTitleStyle{QColor::fromRgba(0xFF111111), 16, 600, std::nullopt};
constexpr int kLeftPadding = 20;
constexpr int kCloseSide = 20;
constexpr int kClosePadding = 15;
} // namespace title_bar_detail

BNDialogTitleBar::BNDialogTitleBar(const QString &title, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    using namespace title_bar_detail;
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kLeftPadding, 0, 0, 0);
    row->addStretch(1);
    BNButtonOptions close;
    close.icon = BNIcons::close(kCloseSide);
    close.iconSize = {kCloseSide, kCloseSide};
    close.padding = QMargins(kClosePadding, 0, kClosePadding, 0);
    close.height = kHeight;
    // Passing this bar to dismissFrom closes the dialog around it even when another lies on top. A
    // given onClose has to do any closing itself.
    close.onTap = [this, onClose = std::move(onClose)] {
        if (onClose)
            onClose();
        else
            BNDialogHelper::dismissFrom(this);
    };
    // Escape closes the dialog as this button does.
    DialogKeys::set(this, DialogKeys::Key::close, close.onTap);
    // Built last because the options, with the action in them, must be complete by then.
    m_close = new BNButton(close, this);
    row->addWidget(m_close);
}

void BNDialogTitleBar::setTitle(const QString &title)
{
    m_title = title;
    update();
}

QRect BNDialogTitleBar::titleRect() const
{
    // With the button at x = 350 the title gets 330 pixels; a bar too narrow for both gives 0, not
    // a negative width.
    return QRect(title_bar_detail::kLeftPadding, 0, std::max(0, m_close->x() - title_bar_detail::kLeftPadding), height());
}

QString BNDialogTitleBar::shownTitle() const
{
    // Must measure with the font that paintEvent draws with, or the cut would not match the space.
    const QFontMetrics metrics(title_bar_detail::kTitleStyle.font());
    return metrics.elidedText(m_title, Qt::ElideRight, titleRect().width());
}

void BNDialogTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    painter.setFont(title_bar_detail::kTitleStyle.font());
    painter.setPen(title_bar_detail::kTitleStyle.color);
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
}
