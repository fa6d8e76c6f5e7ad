// What a number cell of the label setup dialog does with its text: bounds, arrow steps, the correction
// when the cell is left, the characters it lets in, and when the caller hears of a change. No widgets,
// so the rules are tested without a screen.
#pragma once

#include "design/bn_separator_guard.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BNTextController;

class TemplateCustomInputState {
public:
    enum class Kind { whole, decimal };

    TemplateCustomInputState(Kind kind, double min, double max, BNTextController *controller,
                             std::function<void()> onChange = {});

    Kind kind() const { return kind_; }
    double min() const { return min_; }
    double max() const { return max_; }

    // Readings of a text: a failed parse is 0.
    static double decimalReading(const QString &text);
    static qint64 wholeReading(const QString &text);

    bool isMin() const;
    bool isMax() const;
    // One step; whether the text changed. A change the caller should know of is told through onChange.
    bool add();
    bool minus();
    // The text corrected into the bounds; whether it was rewritten.
    bool checkInputRange();
    // The correction an empty or out-of-range text gets when the cell is left.
    static QString checkedText(Kind kind, const QString &text, double min, double max);
    // Run on every focus change of the field; acts only when the field has lost the focus.
    void focusNodeChange(bool hasFocus);
    // What the field shows after an edit: the characters the cell does not take are dropped. A decimal cell
    // takes "," as its mark as it takes "." ("2,5" shows 2.5) and no second mark; a whole-number cell takes no
    // separator, and no fraction after one: "30.5" typed or pasted shows 30.
    QString filter(const QString &typed) const;
    // Told when a whole-number cell refused a "." or ",".
    std::function<void()> onRefusedSeparator;

    // Called after a step, and after a correction, so the cell can redraw itself.
    std::function<void()> rebuild;

private:
    std::optional<QString> step(int direction) const;
    bool stepBy(int direction);
    // Tells the caller after a step, unless the text is empty or reads 0.
    void onChange();
    QString text() const;

    Kind kind_;
    double min_;
    double max_;
    QPointer<BNTextController> controller_;
    std::function<void()> onChange_;
    // Keeps the digits around a separator the cell does not take from joining.
    BNSeparatorGuard guard_;
};
