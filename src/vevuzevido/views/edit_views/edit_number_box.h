// The panels' number row: a title over a 32-high number box with the unit and step arrows at its end.
#pragma once

#include "fluent_controls/label_number_box.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct EditNumberBoxArgs {
    QString title;
    std::optional<double> maximum;
    std::optional<double> minimum;
    // Called when the box is left, with the last accepted value (none for an emptied box); a value it
    // answers is shown and accepted again.
    std::function<FluentNumberBox::Value(FluentNumberBox::Value)> onCommit;
    FluentNumberBox::Value value;
    bool integer = false;
    std::optional<QString> unit;
    double smallChange = 0.1;
    double largeChange = 1;
    int precision = 1;
    bool enabled = true;
    // Every newly accepted value (typed and accepted, stepped), none for an emptied box.
    std::function<void(FluentNumberBox::Value)> onChange;
    // The value on Enter.
    std::function<void(FluentNumberBox::Value)> onSubmitted;
    // The panels' look by default; the editor's top bar puts a smaller title before a narrower box.
    Qt::Orientation direction = Qt::Vertical;
    std::optional<int> width;
    int height = 32;
    std::optional<BNTextStyle> titleStyle;
    int titleGap = 4;
    // Said beside the box when a separator is kept out of its whole numbers; empty: the editor's words.
    QString wholeNumbersHint;
};

class EditNumberBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 32;
    static constexpr int kTitleGap = 4;

    explicit EditNumberBox(QWidget *parent = nullptr);

    // Takes the build's arguments; the box and its typed text stay unless its look changes.
    void configure(EditNumberBoxArgs args);
    const EditNumberBoxArgs &args() const { return args_; }
    LabelNumberBox *numberBox() const { return numberBox_; }
    FluentNumberBox *box() const { return numberBox_ ? numberBox_->box() : nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void rebuildBox();

    EditNumberBoxArgs args_;
    QPointer<LabelNumberBox> numberBox_;
};
