/*
 * Lays out a label inside a transparent widget and paints the rounded box behind it, both measured
 * from the same outer margin.
 */
#include "design/bn_toast_widget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace toast_detail {
constexpr QRgb kBoxColor = 0xA6000000; // black at 65 %
constexpr qreal kRadius = 16;
constexpr int kPadding = 20;
constexpr int kMargin = 20;
constexpr int kTextSize = 14;
constexpr int kMaxTextWidth = 600;
} // namespace toast_detail

BNToastWidget::BNToastWidget(const QString &text, QWidget *parent) : QWidget(parent)
{
    using namespace toast_detail;
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    // 20 of margin outside the box plus 20 of padding inside it puts the text 40 from the widget's
    // edge.
    const int inset = kMargin + kPadding;
    layout->setContentsMargins(inset, inset, inset, inset);
    m_label = new QLabel(text, this);
    QFont font = m_label->font();
    font.setPixelSize(kTextSize);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Wrapping is on only past 600 pixels, so shorter messages are not wrapped; the font must be
    // set before this measurement, which relies on it.
    m_label->setWordWrap(m_label->fontMetrics().horizontalAdvance(text) > kMaxTextWidth);
    m_label->setMaximumWidth(kMaxTextWidth);
    layout->addWidget(m_label);
}

QString BNToastWidget::text() const
{
    return m_label->text();
}

void BNToastWidget::paintEvent(QPaintEvent *)
{
    using namespace toast_detail;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBoxColor));
    painter.drawRoundedRect(QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), kRadius, kRadius);
}
