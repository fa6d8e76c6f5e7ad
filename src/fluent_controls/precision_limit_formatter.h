// Keeps a text box's text a plain decimal number with at most a given number of decimals while the user
// types.
#pragma once

#include "design/bn_separator_guard.h"
#include "fluent_controls/text_input_filter.h"

#include <QRegularExpression>

class PrecisionLimitFormatter : public TextInputFilter {
public:
    explicit PrecisionLimitFormatter(int scale, bool enableMinus = true);

    int scale() const { return m_scale; }
    bool enableMinus() const { return m_enableMinus; }

    // The new value when the edit keeps the text a number of the allowed form, else the old one, or the
    // part of what was put in that keeps it so. Deleting is never refused. A "," is a decimal mark as much
    // as a "." (people type the one of their language). Where no decimals are kept a separator ends what
    // is put in at that point, and digits typed right after it are its fraction and go too: the digits
    // around it never join into another number.
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
    std::optional<InputNotice> takeNotice() const override;
    void reset() const override;

private:
    bool accepts(const QString &text) const;

    int m_scale;
    bool m_enableMinus;
    QRegularExpression m_exp;
    // Keeps the digits around a separator the box does not take from joining.
    BNSeparatorGuard m_guard;
    mutable std::optional<InputNotice> m_notice;
};
