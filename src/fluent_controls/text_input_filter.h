// A filter a text box runs on every edit: given the text before and after, it keeps one of them (or
// another).
#pragma once

#include <QString>

#include <optional>

// Text with its selection; a caret is an empty selection.
struct TextEditingValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const TextEditingValue &) const = default;
};

// Why a filter kept back part of an edit, for the box to say so beside itself.
enum class InputNotice {
    wholeNumbers, // a decimal separator in a box of whole numbers
    decimals,     // more decimals than the box keeps
};

class TextInputFilter {
public:
    virtual ~TextInputFilter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
    // Why the last edit it was given did not go through as given, once; none when it did.
    virtual std::optional<InputNotice> takeNotice() const { return std::nullopt; }
    // A new round of typing begins (the box gained or lost focus): what it kept of earlier edits goes.
    virtual void reset() const {}
};
