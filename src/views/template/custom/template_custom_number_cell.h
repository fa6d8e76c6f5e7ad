// The frame every number cell of the label setup dialog shares: a title line with its grey hint, and a
// box with the text field, the unit name and the two arrows, run by the cell's number rules.
#pragma once

#include "views/template/custom/template_custom_input_state.h"

#include <QWidget>

#include <functional>

class BNTextController;
class BNTextField;

struct TemplateCustomCellArgs {
    double min = 0;
    double max = 0;
    bool showUnit = false;
    QString title;
    QString hint;
    int maxLength = -1;
    BNTextController *controller = nullptr;
    std::function<void()> onChange;
};

class TemplateCustomNumberCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 20;
    static constexpr int kBoxHeight = 32;

    TemplateCustomNumberCell(TemplateCustomInputState::Kind kind, const TemplateCustomCellArgs &args,
                             QWidget *parent = nullptr);

    TemplateCustomInputState &state() { return state_; }
    BNTextField *field() const { return field_; }
    bool showsUnit() const { return showsUnit_; }
    // The arrows' taps.
    void tapUp();
    void tapDown();

private:
    TemplateCustomInputState state_;
    BNTextField *field_;
    bool showsUnit_ = false;
};
