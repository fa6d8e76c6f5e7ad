// Keeps a text box's text a plain decimal number with at most a given number of decimals while the user
// types.
#pragma once

#include "fluent_controls/text_input_filter.h"

#include <QRegularExpression>

class PrecisionLimitFormatter : public TextInputFilter {
public:
    explicit PrecisionLimitFormatter(int scale, bool enableMinus = true);

    int scale() const { return m_scale; }
    bool enableMinus() const { return m_enableMinus; }

    // The new value when the edit keeps the text a number of the allowed form, else the old one.
    // Deleting is never refused.
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    int m_scale;
    bool m_enableMinus;
    QRegularExpression m_exp;
};
