/*
 * Tidies the start of a typed number by rewriting the text and caret in place, and accepts every
 * input, so it corrects but does not reject.
 */
#include "design/bn_num_input_formatter.h"

BNNumInputFormatter::Value BNNumInputFormatter::formatEditUpdate(const Value &oldValue, const Value &newValue)
{
    Q_UNUSED(oldValue);
    if (newValue.text.startsWith(QLatin1Char('.'))) {
        const QString text = QLatin1Char('0') + newValue.text;
        return {text, int(text.size())};
    }
    if (newValue.text.startsWith(QLatin1String("00"))) {
        // Drops one zero and puts one back, so "007" stays "007" and only the caret moves.
        const QString text = QLatin1Char('0') + newValue.text.mid(1);
        return {text, int(text.size())};
    }
    return newValue;
}

QValidator::State BNNumInputFormatter::validate(QString &input, int &pos) const
{
    const Value formatted = formatEditUpdate({}, {input, pos});
    input = formatted.text;
    pos = formatted.caret;
    return Acceptable;
}
