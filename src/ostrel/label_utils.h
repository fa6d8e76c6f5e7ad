// Small shared computations of the node library: variable texts, text sizes and date-time texts.
#pragma once

#include "ostrel/label_json_util.h"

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

    // The first of `values` whose name equals `name` exactly; empty for an empty name or no match.
    template <typename E>
    static std::optional<E> enumFromString(const QList<E> &values, const std::optional<QString> &name)
    {
        return LabelJsonUtil::readEnum(values, name);
    }
    // Fits `size` into `box` keeping its aspect ratio; a size that already fits is kept unless `force`
    // asks to enlarge it until it touches the box.
    static QSizeF sizeZoom(const QSizeF &size, const QSizeF &box, bool force = false);
    // Reads a local date-time written with an LDML pattern, leniently; empty when the text does not match.
    static std::optional<QDateTime> dateFormatParse(const QString &text, const QString &pattern);
};
