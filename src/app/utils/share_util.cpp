#include "app/utils/share_util.h"

namespace {

// UTF-8 bytes of the base name: room for the suffix and for a number a caller may add to make the name
// unique, within the 255 bytes most file systems allow in one name.
constexpr qsizetype kMaxBaseBytes = 200;

// The longest prefix of whole characters that fits in `bytes` UTF-8 bytes.
QString utf8Prefix(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype size = text.mid(i, width).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        i += width;
    }
    return text.left(i);
}

bool refused(QChar c)
{
    static const QString refusedCharacters = QStringLiteral("/\\<>:\"|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refusedCharacters.contains(c) ||
           c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

QString ShareUtil::db_template_fileName(const QString &title)
{
    QString base;
    base.reserve(title.size());
    for (const QChar c : title)
        base += refused(c) ? QLatin1Char('_') : c;
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("_"));
    // Leading dots hide a file; trailing dots and spaces are dropped by some file systems.
    qsizetype start = 0;
    while (start < base.size() && (base[start] == QLatin1Char('.') || base[start].isSpace()))
        ++start;
    qsizetype end = base.size();
    while (end > start && (base[end - 1] == QLatin1Char('.') || base[end - 1].isSpace()))
        --end;
    base = base.mid(start, end - start);
    base = utf8Prefix(base, kMaxBaseBytes);
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("template");
    return base + QLatin1String(templateSuffix);
}
