/*
 * Measures and paints one line of text with the same BNTextPainter, and also passes what it
 * painted to BNTextFit. Changing text or style refreshes both the layout and the picture.
 */
#include "fluent_controls/elided_label.h"

#include "design/bn_text_fit.h"

#include <QPainter>

ElidedLabel::ElidedLabel(QString text, BNTextStyle style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void ElidedLabel::setStyle(const BNTextStyle &style)
{
    m_style = style;
    updateGeometry();
    update();
}

QSize ElidedLabel::sizeHint() const
{
    return BNTextPainter::measure(m_text, m_style, QWIDGETSIZE_MAX, 1).toSize();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text's width while keeping the line's
    // full height.
    return {0, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    BNTextPainter::draw(p, QRectF(rect()), m_text, m_style, 1, Qt::AlignVCenter | Qt::AlignLeft);
    BNTextFit::notePainted(this, QRectF(rect()), m_text, m_style, 1);
}
