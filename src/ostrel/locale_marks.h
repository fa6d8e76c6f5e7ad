// The punctuation a language writes around translated captions: Chinese and Japanese write full-width marks
// with no space, every other language its own half-width marks with their spaces. Code that joins a caption
// to a value, a bracket or a question mark takes the marks from here, never a fixed mark of one language.
#pragma once

#include <QString>
#include <QStringView>

class LocaleMarks {
public:
    // A locale code ("ja_JP", "de-DE") or a language code ("zh").
    explicit LocaleMarks(QStringView locale);
    // The marks of the editor's current string table.
    static LocaleMarks editor();

    bool fullWidth() const { return fullWidth_; }
    // "Caption:" / "Caption：", for a caption standing before its field.
    QString caption(const QString &caption) const;
    // "Caption: value" / "Caption：value".
    QString labelled(const QString &caption, const QString &value) const;
    // "text (inside)" / "text（inside）"; only the brackets when text is empty.
    QString bracketed(const QString &text, const QString &inside) const;
    // A hint in brackets that follows a caption: " (inside)" / "（inside）".
    QString hint(const QString &inside) const;
    // The separator between items of one line: ", " / "，".
    QString comma() const;
    // The mark between the two ends of a range standing in fields of their own: "～" / "–".
    QString rangeMark() const;
    // A gap between two labelled items on one line.
    QString gap() const;

private:
    bool fullWidth_ = false;
};
