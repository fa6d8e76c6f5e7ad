#include "design/custom_text_hint.h"

namespace text_hint_detail {

QString run(const QString &text, QRgb color, int pixelSize)
{
    return QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:400\">%3</span>")
        .arg(QColor::fromRgba(color).name(), QString::number(pixelSize), text.toHtmlEscaped());
}

} // namespace text_hint_detail

CustomTextHint::CustomTextHint(const QString &text, const QString &hint, QWidget *parent)
    : QLabel(richText(text, hint), parent)
{
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

QString CustomTextHint::richText(const QString &text, const QString &hint)
{
    QString html = text_hint_detail::run(text, kTextColor, 14);
    if (!hint.isEmpty())
        html += text_hint_detail::run(hint, kHintColor, 12);
    return html;
}
