// The panels' colour row: the "Color" title with the two-colour printing help, and a black and a red
// swatch; clicking the swatch that is not current calls back with its colour.
#pragma once

#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <QColor>

#include <functional>

struct EditColorArgs {
    QColor color;
    int topMargin = 0;
    std::function<void(const QColor &)> onChanged;
    bool disabled = false;
};

class EditColor : public EditContentRow {
    Q_OBJECT
public:
    static constexpr QRgb kBlack = 0xFF000000;
    static constexpr QRgb kRed = 0xFFFF0000;
    static constexpr int kBarHeight = 32;

    explicit EditColor(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(EditColorArgs args);
    // A click on the swatch of this colour, as the bar would take it.
    void clickSwatch(QRgb color);
    // Opens the two-colour printing help.
    void showHelp();

private:
    EditColorArgs args_;
};
