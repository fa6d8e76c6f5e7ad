// Whether a text holds a full-width punctuation mark: the CJK marks (、。「」【】…), the full-width forms of
// ASCII punctuation (（）：，！？…) and the half-width forms' dots and brackets. Only Chinese and Japanese
// write them.
#pragma once

#include <QString>

#include <algorithm>

inline bool holdsFullWidthMark(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF0F) || (u >= 0xFF1A && u <= 0xFF20) ||
               (u >= 0xFF3B && u <= 0xFF40) || (u >= 0xFF5B && u <= 0xFF65);
    });
}
