/*
 * Rewrites short texts for display and checks a password's form. Each function works on its
 * argument alone and returns a new value, so there is no shared state beyond one compiled pattern
 * and no order of calls to keep. Positions and lengths count UTF-16 units, as QString does.
 */
#include "app/utils/string_util.h"

#include <QRegularExpression>
#include <QStringList>

// With n = 1, "a b c d" has four parts and becomes "a b", a line break, then "c d". Two spaces in
// a row make an empty part, which counts towards n.
QString StringUtil::replaceSpaceToLine(const QString &text, int n)
{
    const QStringList parts = text.split(u' ');
    if (parts.size() <= n + 1)
        return text;
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        result += parts[i];
        if (i + 1 < parts.size())
            result += i == n ? u'\n' : u' ';
    }
    while (result.endsWith(u' '))
        result.chop(1);
    return result;
}

QString StringUtil::hideEmail(const QString &text)
{
    static const QRegularExpression beforeAt(QStringLiteral("[A-Za-z0-9_]{1,4}(?=@)"));
    if (!text.contains(u'@'))
        return text;
    // Matches are searched in the untouched text while the copy changes. Each run is replaced by
    // as many asterisks, so the positions of later matches still hold.
    QString result = text;
    auto matches = beforeAt.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u'*'));
    }
    return result;
}

QString StringUtil::hidePhone(const QString &text)
{
    if (text.size() < 8)
        return text;
    // "12345678901" becomes "123****8901". The four asterisks stand for the characters at 3 to 6,
    // so the length stays the same.
    return text.left(3) + QStringLiteral("****") + text.mid(7);
}

bool StringUtil::isPwd(const QString &text)
{
    if (text.size() < 6 || text.size() > 12)
        return false;
    bool digit = false;
    bool letter = false;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            return false;
        digit = digit || (c >= u'0' && c <= u'9');
        letter = letter || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    return digit && letter;
}

QString StringUtil::shownReason(const QString &reason)
{
    constexpr qsizetype longestWord = 40;
    constexpr qsizetype wordEnds = 16;
    const QChar ellipsis(0x2026);
    QStringList words = reason.simplified().split(QLatin1Char(' '));
    // A word of 41 or more characters shrinks to 16 + 1 + 16 = 33. This comes before the check of
    // the whole length, so a reason with one long quoted string may need no further cut.
    for (QString &word : words)
        if (word.size() > longestWord)
            word = word.left(wordEnds) + ellipsis + word.right(wordEnds);
    QString shown = words.join(QLatin1Char(' '));
    if (shown.size() <= maxShownReason)
        return shown;
    // With a limit of 200 the end gets 66 characters and the beginning 200 - 66 - 1 = 133, which
    // with the ellipsis makes exactly 200.
    const qsizetype end = maxShownReason / 3;
    return shown.left(maxShownReason - end - 1) + ellipsis + shown.right(end);
}
