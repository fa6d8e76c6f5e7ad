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
      m_exp(QStringLiteral("^(([1-9]\\d*)|([0]))(\\.(\\d){0,%1})?$").arg(scale))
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
    if (after.isEmpty()) {
        m_fractionAt.reset();
        return {};
    }
    // What the edit took out and put in: the texts agree before and after it.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const bool removed = before.size() - prefix - suffix > 0;
    QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    if (inserted.isEmpty()) {
        m_fractionAt.reset();
        return newValue;
    }
    if (m_fractionAt && !removed && prefix == *m_fractionAt && precision_formatter_detail::digitsOnly(inserted)) {
        m_notice = InputNotice::wholeNumbers;
        return oldValue;
    }
    m_fractionAt.reset();

    inserted.replace(u',', u'.');
    if (m_scale == 0) {
        if (const qsizetype at = inserted.indexOf(u'.'); at >= 0) {
            // A separator typed last is a key: the digits that follow it are typed next. Pasted, the
            // fraction came along and goes with it.
            const bool typed = at == inserted.size() - 1;
            inserted.truncate(at);
            m_notice = InputNotice::wholeNumbers;
            if (typed)
                m_fractionAt = prefix + inserted.size();
        }
    }
    const QString text = after.left(prefix) + inserted + after.right(suffix);
    const int caret = int(prefix + inserted.size());
    const TextEditingValue value = text == after ? newValue : TextEditingValue{text, caret, caret};
    if (text == before)
        return oldValue;
    // A shorter text is what a deletion leaves, never refused; the box's commit reads it.
    if (text.size() < before.size() || accepts(text))
        return value;
    // Decimals beyond the scale put in at the end are cut off there, and the box says so.
    const qsizetype point = text.indexOf(u'.');
    if (m_scale > 0 && suffix == 0 && point >= 0 && text.size() - point - 1 > m_scale &&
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
    m_fractionAt.reset();
}
