// Sentences about a count from ICU message patterns ("{0, plural, one {# label} other {# labels}}"): the
// form a language's own rules pick, with # written as that language writes numbers ("1,000", "1.000").
#pragma once

#include <QString>

class PluralText {
public:
    // `pattern` for `count` in the locale named by `localeCode` ("ru_RU", "de"). A text that is no such
    // pattern is given as it stands.
    static QString format(const QString &pattern, qint64 count, const QString &localeCode);
    // A number as the locale writes it, to stand beside a count put in by format().
    static QString number(qint64 value, const QString &localeCode);
};
