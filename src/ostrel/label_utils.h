// Small shared computations of the node library: variable texts, text sizes and date-time texts.
#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <optional>

struct LvTextStyle;

class LabelUtils {
public:
    // The text a variable-bound node shows with its variable name visible (name must not be empty).
    static QString variableTextCompose(const QString &name, const QString &value);
    // The natural size of a text in one style: widest line by the height of all lines.
    static QSizeF getTextSize(const LvTextStyle &style, const QString &text);

    // The date pattern, one space, the time pattern; either alone when the other is absent.
    static QString dateFormatCompose(const std::optional<QString> &datePattern, const std::optional<QString> &timePattern);
    // The local date-time written with an LDML pattern (as in "yyyy-MM-dd HH:mm") in the default
    // locale, through ICU; empty when the moment cannot be formatted.
    static std::optional<QString> dateTimeFormat(const QString &pattern, const QDateTime &dateTime);
};
