// Text helpers of the screens: line breaks for long words, masked account names, the password rule.
#pragma once

#include <QString>

class StringUtil {
public:
    // Splits at every single space; with more than n + 1 parts, the space after part n (from 0) becomes a
    // line break. Fewer parts leave the text as it is.
    static QString replaceSpaceToLine(const QString &text, int n);

    // Each run of one to four word characters right before an at sign becomes as many asterisks.
    static QString hideEmail(const QString &text);
    // Characters 4 to 7 (from 1) of a text of at least 8 become "****".
    static QString hidePhone(const QString &text);
    // 6 to 12 characters without line breaks, holding a digit and an ASCII letter.
    static bool isPwd(const QString &text);

    // A reader's reason as the user sees it: one line of at most maxShownReason characters. A long run
    // without spaces (a string the reader quotes) keeps its ends, and a reason still too long keeps its
    // beginning (why) and its end (where it stopped). The full text belongs in the log.
    static constexpr qsizetype maxShownReason = 200;
    static QString shownReason(const QString &reason);
};
