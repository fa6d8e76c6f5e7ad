#include "fluent_controls/precision_limit_formatter.h"

#include <algorithm>
#include <utility>

namespace precision_formatter_detail {

const QRegularExpression &minusPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[-][0-9.]*$"));
    return pattern;
}

bool digitsOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace precision_formatter_detail

PrecisionLimitFormatter::PrecisionLimitFormatter(int scale, bool enableMinus)
    : m_scale(scale), m_enableMinus(enableMinus),
      m_exp(QStringLiteral("^(([1-9]\\d*)|([0]))(\\.(\\d){0,%1})?$").arg(scale)), m_guard(scale > 0)
{
}

bool PrecisionLimitFormatter::accepts(const QString &text) const
{
    if (m_enableMinus && precision_formatter_detail::minusPattern().match(text).hasMatch()) {
        if (text.size() > 1 && !m_exp.match(text.mid(1)).hasMatch())
            return false;
    } else if (!m_exp.match(text).hasMatch()) {
        return false;
    }
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        return text.count(u'.') == 1 && text.size() - point - 1 <= m_scale;
    return !text.startsWith(u'.') && !text.startsWith(QStringLiteral("00"));
}

TextEditingValue PrecisionLimitFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                           const TextEditingValue &newValue) const
{
    m_notice.reset();
    const QString &before = oldValue.text;
    const QString &after = newValue.text;
    if (after.isEmpty() || after == before) {
        m_guard.reset();
        return after.isEmpty() ? TextEditingValue{} : newValue;
    }
    const BNSeparatorGuard::Result guarded = m_guard.apply(before, after);
    // Only a box of whole numbers refuses a separator as such; a second decimal mark is plainly no number.
    if (guarded.refusal != BNSeparatorGuard::Refusal::none && m_scale == 0)
        m_notice = InputNotice::wholeNumbers;
    if (guarded.refusal == BNSeparatorGuard::Refusal::fraction)
        return oldValue;
    const QString &text = guarded.text;
    const int caret = guarded.caret;
    const TextEditingValue value = text == after ? newValue : TextEditingValue{text, caret, caret};
    if (text == before)
        return oldValue;
    // A shorter text is what a deletion leaves, never refused; the box's commit reads it.
    if (text.size() < before.size() || accepts(text))
        return value;
    // Decimals beyond the scale put in at the end are cut off there, and the box says so.
    const qsizetype point = text.indexOf(u'.');
    if (m_scale > 0 && guarded.atEnd && point >= 0 && text.size() - point - 1 > m_scale &&
        precision_formatter_detail::digitsOnly(text.mid(point + 1))) {
        m_notice = InputNotice::decimals;
        const QString cut = text.left(point + 1 + m_scale);
        if (cut != before && accepts(cut))
            return {cut, int(cut.size()), int(cut.size())};
    }
    return oldValue;
}

std::optional<InputNotice> PrecisionLimitFormatter::takeNotice() const
{
    return std::exchange(m_notice, std::nullopt);
}

void PrecisionLimitFormatter::reset() const
{
    m_guard.reset();
}
