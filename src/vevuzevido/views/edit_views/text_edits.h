// What the text panel and its style section write into the selected text-family nodes: each handler
// writes every selected node (toggles derived once from the top-most) and applies in its row's mode.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "ostrel/lv_text_node.h"
#include "label_document/entity/label_text_font_group.h"
#include "vevuzevido/views/edit_views/edit_selection.h"

class TextEdits {
public:
    using Selection = EditSelection<LvTextNode>;
    enum class Axis { width, height };

    // Content field and content source.
    // The text the content field shows; empty for a new node still holding the double-click hint.
    static QString contentText(const LvTextNode *node);
    // A tap into the content field ends in-place editing on the canvas.
    static void tapContent(MivoraController &controller);
    static void editContent(const Selection &selection, const QString &text);
    static void commitContent(const Selection &selection);
    static void fixedContent(const Selection &selection);
    // Binds every selected node to the variable; with create a missing variable is made.
    static void bindVariable(const Selection &selection, const QString &name, bool create = false);
    static void setVariableVisible(const Selection &selection, bool visible);

    // Style section.
    static void chooseFont(const Selection &selection, const LabelTextFontItemPtr &font);
    static void setFontSize(const Selection &selection, FluentNumberBox::Value size);
    static void setAlign(const Selection &selection, NodeTextAlign align);
    // Values as the boxes show them: ten times the stored spacing.
    static void setLetterSpacing(const Selection &selection, FluentNumberBox::Value shown);
    static void setLineSpacing(const Selection &selection, FluentNumberBox::Value shown);
    // Percent as the boxes show it.
    static void setRatio(const Selection &selection, Axis axis, FluentNumberBox::Value percent);
    static double ratioPercent(double ratio) { return std::round(ratio * 10000) / 100; }
    // 0 bold, 1 italic, 2 underline, 3 strike-through, 4 reverse.
    static void toggleStyle(const Selection &selection, int index);
    static void setColor(const Selection &selection, const QColor &color);

    // Lays the node out again and, for a rotated unlocked node, keeps its rotated top-left corner.
    static void checkDeltaOffset(LvTextNode &node);
};
