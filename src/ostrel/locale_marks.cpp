#include "ostrel/locale_marks.h"

#include "ostrel/label_localizations_delegate.h"

LocaleMarks::LocaleMarks(QStringView locale)
{
    const QStringView language = locale.left(2);
    fullWidth_ = language == u"zh" || language == u"ja";
}

LocaleMarks LocaleMarks::editor()
{
    return LocaleMarks(osTr(QStringLiteral("language_code")));
}

QString LocaleMarks::caption(const QString &caption) const
{
    return caption + (fullWidth_ ? QStringLiteral("：") : QStringLiteral(":"));
}

QString LocaleMarks::labelled(const QString &caption, const QString &value) const
{
    return caption + (fullWidth_ ? QStringLiteral("：") : QStringLiteral(": ")) + value;
}

QString LocaleMarks::bracketed(const QString &text, const QString &inside) const
{
    if (fullWidth_)
        return text + QStringLiteral("（") + inside + QStringLiteral("）");
    return text.isEmpty() ? QStringLiteral("(") + inside + QStringLiteral(")")
                          : text + QStringLiteral(" (") + inside + QStringLiteral(")");
}

QString LocaleMarks::hint(const QString &inside) const
{
    return fullWidth_ ? QStringLiteral("（") + inside + QStringLiteral("）") : QStringLiteral(" (") + inside + QStringLiteral(")");
}

QString LocaleMarks::rangeMark() const
{
    return fullWidth_ ? QStringLiteral("～") : QStringLiteral("–");
}

QString LocaleMarks::comma() const
{
    return fullWidth_ ? QStringLiteral("，") : QStringLiteral(", ");
}

QString LocaleMarks::gap() const
{
    return fullWidth_ ? QStringLiteral("　") : QStringLiteral("  ");
}
