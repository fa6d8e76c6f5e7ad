#include "design/bn_separator_guard.h"

#include <algorithm>

namespace {

bool digitsOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

BNSeparatorGuard::Result BNSeparatorGuard::apply(const QString &before, const QString &after) const
{
    // The box asks again about what it shows already: that is no edit.
    if (after == before)
        return {after, int(after.size()), true, Refusal::none};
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
    const bool atEnd = suffix == 0;
    if (!removed && fractionAt_ && prefix == *fractionAt_ && digitsOnly(inserted))
        return {before, int(prefix), atEnd, Refusal::fraction};
    fractionAt_.reset();

    inserted.replace(u',', u'.');
    const QString kept = after.left(prefix) + after.right(suffix);
    qsizetype at = inserted.indexOf(u'.');
    // A box of decimals refuses an edit that would give it a second mark, as it refuses any other that
    // leaves no number; the digits typed next are its own.
    if (decimals_) {
        if (at >= 0 && (kept.contains(u'.') || inserted.indexOf(u'.', at + 1) >= 0))
            return {before, int(prefix), atEnd, Refusal::separator};
        at = -1;
    }
    Refusal refusal = Refusal::none;
    if (at >= 0) {
        // A separator put in last is a key: the digits that follow it are typed next.
        const bool typed = at == inserted.size() - 1;
        inserted.truncate(at);
        refusal = Refusal::separator;
        if (typed)
            fractionAt_ = prefix + inserted.size();
    }
    const QString text = after.left(prefix) + inserted + after.right(suffix);
    return {text, int(prefix + inserted.size()), atEnd, refusal};
}
