// The text styling of text-bearing nodes and the text keys of their JSON.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_font_family.h"

#include <QColor>
#include <QStringList>

#include <memory>

// The style fields a text node is constructed with; the editor's node classes supply the defaults.
struct TextNodeStyle {
    double fontSize = 14;
    NodeTextDecoration decoration = NodeTextDecoration::none;
    bool italic = false;
    bool bold = false;
    QColor textColor = QColor::fromRgba(0xFF000000);
    QColor backgroundColor = QColor::fromRgba(0x00000000);
    QColor decorationColor = QColor::fromRgba(0xFF000000);
    bool reverse = false;
    QColor reverseTextColor = QColor::fromRgba(0xFFFFFFFF);
    QColor reverseBackgroundColor = QColor::fromRgba(0xFF000000);
    QColor reverseDecorationColor = QColor::fromRgba(0xFFFFFFFF);
    NodeTextAlign textAlign = NodeTextAlign::left;
    // Extra line height in multiples of the font size.
    double textStyleHeight = 0;
    // Extra space after each glyph, canvas units.
    double textStyleLetterSpacing = 0;
    std::shared_ptr<LvFontFamily> lvFontFamily;
    double transformScaleX = 1;
    double transformScaleY = 1;
};

class TextNode : public LabelCanvasNode, public TextNodeStyle {
public:
    TextNode(const TextNodeStyle &style, std::optional<QSizeF> size, const LabelNodeArgs &args);

    // "decoration" of a text node is its text decoration; the handle decoration stays reachable
    // through buttonDecoration().
    using TextNodeStyle::decoration;

    NodeCode code() const override { return NodeCode::text; }
    QColor color() const override { return textColor; }
    // The node's own text (not a bound variable's value).
    virtual QString text() const = 0;
    virtual bool variableVisible() const = 0;
    virtual QStringList fontFamilyFallback() const { return {}; }
    // The unscaled box the text lives in (measured and stored when there is none yet); the node shows
    // it multiplied by the two scale factors.
    QSizeF boxSize() const { return size.value_or(bundleSize()); }

    nlohmann::ordered_json toJson() const override;
};
