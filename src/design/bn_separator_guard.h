// Keeps a number box from joining the digits around a decimal separator it does not take: "30.5" typed
// into a box of whole numbers would otherwise read 305, and "2,5" in a box of decimals 25.
#pragma once

#include <QString>

#include <optional>

class BNSeparatorGuard {
public:
    // What an edit lost on its way in.
    enum class Refusal {
        none,
        separator, // a separator the box does not take (with what was put in after it, or the whole edit)
        fraction,  // digits typed right after such a separator
    };
    struct Result {
        QString text;
        // At the end of what was put in.
        int caret = 0;
        // Whether the edit put its text in at the end.
        bool atEnd = false;
        Refusal refusal = Refusal::none;
    };

    // A box of decimals takes one decimal mark; a box of whole numbers none.
    explicit BNSeparatorGuard(bool decimals) : decimals_(decimals) {}

    // The text after the edit from `before` to `after`. A "," is a decimal mark as much as a "." (people type
    // the one of their language) and is written ".". In a box of whole numbers a separator ends what is put
    // in at that point; typed last, the digits that follow it are typed next: they are its fraction and are
    // kept out too, until something is deleted or they arrive elsewhere. Pasted, the fraction came along and
    // goes with it. A box of decimals refuses an edit that would give it a second mark, whole.
    Result apply(const QString &before, const QString &after) const;
    // A new round of typing begins: an earlier refused separator no longer counts.
    void reset() const { fractionAt_.reset(); }

private:
    bool decimals_;
    // Where digits typed next are the fraction of a refused separator.
    mutable std::optional<qsizetype> fractionAt_;
};
