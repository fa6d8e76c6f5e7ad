// A filter a text box runs on every edit: given the text before and after, it keeps one of them (or
// another).
#pragma once

#include <QString>

// Text with its selection; a caret is an empty selection.
struct TextEditingValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const TextEditingValue &) const = default;
};

class TextInputFilter {
public:
    virtual ~TextInputFilter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
};
