// The inside of a number's framed box: the text field taking the free width, the unit name when there is one,
// and a column of an up arrow over a down arrow. What a step does to the number is the owner's rule.
#pragma once

#include <QMargins>
#include <QString>

#include <functional>

class BNButton;
class BNTextField;
class QWidget;

namespace BNStepRow {

struct Options {
    QMargins margins{};
    int spacing = 0;
    int arrowGap = 0; // between the two arrows
    QString unit{}; // empty: no unit name
    std::function<void(bool up)> onStep{};
};

struct Arrows {
    BNButton *up;
    BNButton *down;
};

// The arrows act on every press, with no debounce: stepping a count is a run of quick taps.
Arrows layOut(QWidget *box, BNTextField *field, const Options &options);

} // namespace BNStepRow
