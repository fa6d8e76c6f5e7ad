// The number formatter of the size inputs: a decimal typed with its leading "." gets the "0" in front.
#pragma once

#include <QString>
#include <QValidator>

class BNNumInputFormatter : public QValidator {
    Q_OBJECT
public:
    struct Value {
        QString text;
        // The caret, collapsed.
        int caret = 0;
        bool operator==(const Value &) const = default;
    };

    using QValidator::QValidator;

    // ".5" becomes "0.5" with the caret at its end; a text starting with "00" keeps its characters and
    // gets the caret at its end; anything else passes unchanged.
    static Value formatEditUpdate(const Value &oldValue, const Value &newValue);

    State validate(QString &input, int &pos) const override;
};
