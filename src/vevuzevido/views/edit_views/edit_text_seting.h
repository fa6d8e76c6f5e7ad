// The text style section of the text, date/time and serial-number panels: font and size, alignment,
// spacings, width and height ratio, style toggles and colour of the selected text-family nodes.
#pragma once

#include "ostrel/lv_text_node.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"


class EditTextSeting : public EditBaseView<MvBaseAdapter, LvTextNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kFontSizeWidth = 112;

    explicit EditTextSeting(QWidget *parent = nullptr) : EditBaseView(parent) {}

    // The space above the section and whether its own "Text settings" heading is left out.
    void setup(int topSpacing, bool hideHeading)
    {
        topSpacing_ = topSpacing;
        hideHeading_ = hideHeading;
    }
    QMargins padding() const override { return QMargins(0, topSpacing_, 0, 0); }
    bool isPanel() const override { return false; }

protected:
    void buildChildren(EditRows &rows) override;

private:
    int topSpacing_ = kRowGap;
    bool hideHeading_ = true;
};
