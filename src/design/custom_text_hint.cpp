/*
 * Shows a caption and a smaller grey hint on one line, in two ways. When both fit, QLabel draws
 * the rich text built by setParts; otherwise paintEvent draws the stored plain strings itself,
 * since it elides each of them separately. Both ways use the same sizes and colours.
 */
#include "design/custom_text_hint.h"

#include "design/bn_text_fit.h"

#include <QPainter>

namespace text_hint_detail {

constexpr int kTextSize = 14;
constexpr int kHintSize = 12;

QFont sized(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

QString run(const QString &text, QRgb color, int pixelSize)
{
    // Escaping keeps markup characters in the text literal, and the single multi-argument arg call
    // leaves a %1 inside the text alone.
    return QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:400\">%3</span>")
        .arg(QColor::fromRgba(color).name(), QString::number(pixelSize), text.toHtmlEscaped());
}

} // namespace text_hint_detail

CustomTextHint::CustomTextHint(const QString &text, const QString &hint, QWidget *parent)
    : QLabel(parent)
{
    setParts(text, hint);
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

QString CustomTextHint::richText(const QString &text, const QString &hint)
{
    QString html = text_hint_detail::run(text, kTextColor, text_hint_detail::kTextSize);
    if (!hint.isEmpty())
        html += text_hint_detail::run(hint, kHintColor, text_hint_detail::kHintSize);
    return html;
}

void CustomTextHint::setParts(const QString &text, const QString &hint)
{
    text_ = text;
    hint_ = hint;
    setText(richText(text, hint));
}

QSize CustomTextHint::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void CustomTextHint::paintEvent(QPaintEvent *event)
{
    using namespace text_hint_detail;
    const QRect box = contentsRect();
    const QFontMetrics textMetrics(sized(font(), kTextSize));
    const QFontMetrics hintMetrics(sized(font(), kHintSize));
    const int textWidth = textMetrics.horizontalAdvance(text_);
    const int hintWidth = hint_.isEmpty() ? 0 : hintMetrics.horizontalAdvance(hint_);
    // Called before the branch so that a text that fits again is reported too, which takes back
    // the tooltip given while it was cut.
    BNTextFit::note(this, text_ + hint_, textWidth + hintWidth, box.width());
    if (textWidth + hintWidth <= box.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Centres the caption's line: with ascent 13 and descent 3 the baseline lies 5 below the
    // middle. The hint shares it.
    const int baseline = box.center().y() + (textMetrics.ascent() - textMetrics.descent()) / 2;
    const QString shownText = textMetrics.elidedText(text_, Qt::ElideRight, box.width());
    painter.setFont(sized(font(), kTextSize));
    painter.setPen(QColor::fromRgba(kTextColor));
    painter.drawText(QPoint(box.left(), baseline), shownText);
    const int rest = box.width() - textMetrics.horizontalAdvance(shownText);
    if (hint_.isEmpty() || shownText != text_ || rest <= 0)
        return;
    painter.setFont(sized(font(), kHintSize));
    painter.setPen(QColor::fromRgba(kHintColor));
    // right() is left + width - 1, so the hint starts where the caption ends: left 0, width 100
    // and rest 30 give 70.
    painter.drawText(QPoint(box.right() + 1 - rest, baseline), hintMetrics.elidedText(hint_, Qt::ElideRight, rest));
}
