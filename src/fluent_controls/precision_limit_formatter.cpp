#include "fluent_controls/precision_limit_formatter.h"

namespace precision_formatter_detail {

const QRegularExpression &minusPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-][0-9.]*$"));
    return pattern;
}

} // namespace precision_formatter_detail

PrecisionLimitFormatter::PrecisionLimitFormatter(int scale, bool enableMinus)
    : m_scale(scale), m_enableMinus(enableMinus),
      m_exp(QStringLiteral("^(([1-9]\\d*)|([0]))(\\.(\\d){0,%1})?$").arg(scale))
{
}

TextEditingValue PrecisionLimitFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                           const TextEditingValue &newValue) const
{
    const QString &text = newValue.text;
    if (text.isEmpty())
        return {};
    if (text.size() < oldValue.text.size())
        return newValue;

    if (m_enableMinus && precision_formatter_detail::minusPattern().match(text).hasMatch()) {
        if (text.size() > 1 && !m_exp.match(text.mid(1)).hasMatch())
            return oldValue;
    } else if (!m_exp.match(text).hasMatch()) {
        return oldValue;
    }

    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        if (text.count(u'.') == 1 && text.size() - point - 1 <= m_scale)
            return newValue;
        return oldValue;
    }
    if (text.startsWith(u'.') || text.startsWith(QStringLiteral("00")))
        return oldValue;
    return newValue;
}
