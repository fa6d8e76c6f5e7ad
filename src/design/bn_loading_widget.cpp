/*
 * Stacks a spinner and an optional message in the middle of a rounded box that paintEvent() draws
 * itself. The message is fixed at construction: it decides the spinner's size and whether a label
 * exists at all.
 */
#include "design/bn_loading_widget.h"

#include "design/bn_spinner.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace loading_detail {

constexpr QRgb kBoxColor = 0xA6000000; // black at 65 %
constexpr qreal kRadius = 16;
constexpr int kPadding = 15;
constexpr int kMinSide = 110;
constexpr int kIndicatorAlone = 50;
constexpr int kIndicatorWithText = 40;
constexpr int kStroke = 3;
constexpr int kTextGap = 15;
constexpr int kTextSize = 15;

} // namespace loading_detail

BNLoadingWidget::BNLoadingWidget(const QString &message, QWidget *parent) : QWidget(parent)
{
    using namespace loading_detail;
    // Leaves the corners outside the rounded box see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // A lone spinner needs only 50 + 2 * 15 = 80 pixels, so without a message it is this minimum
    // that gives the box its size of at least 110.
    setMinimumSize(kMinSide, kMinSide);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kTextGap);
    // This stretch and the one at the end share the spare height equally, which centres the
    // content.
    layout->addStretch();
    m_indicatorSize = message.isEmpty() ? kIndicatorAlone : kIndicatorWithText;
    m_indicator = new BNSpinner(m_indicatorSize, Qt::white, kStroke, this);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    if (!message.isEmpty()) {
        m_label = new QLabel(message, this);
        QFont font = m_label->font();
        font.setPixelSize(kTextSize);
        m_label->setFont(font);
        m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_label->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_label, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

void BNLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(loading_detail::kBoxColor));
    painter.drawRoundedRect(rect(), loading_detail::kRadius, loading_detail::kRadius);
}
