#include "nubo/variable_kit.h"

#include <QRegularExpression>

namespace nubo {

QString VariableKit::replace(const QString &text, const QHash<QString, QVariant> &variables)
{
    if (!text.contains(QLatin1String("{{")) && !text.contains(QLatin1String("}}")))
        return text;

    static const QRegularExpression pattern(QStringLiteral(R"(\\?\{\{(.*?)\}\})"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The search goes on after each inserted value, never into it: a value that holds a pattern of
    // its own name would otherwise be expanded for ever.
    QString result;
    qsizetype copied = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        const QString inner = match.captured(1);
        if (match.captured(0).startsWith(QLatin1Char('\\'))) {
            result += QLatin1String("{{") + inner + QLatin1String("}}");
            continue;
        }
        const QVariant value = variables.value(inner.trimmed());
        result += value.isNull() ? QStringLiteral("null") : value.toString();
    }
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace nubo
