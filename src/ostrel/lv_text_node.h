// A block of styled text, optionally bound to a variable: measures and wraps it, keeps its box
// following the text, and paints it (justified text with a character-distributing painter).
#pragma once

#include "ostrel/lv_text_layout.h"
#include "ostrel/text_node.h"

#include <QList>

#include <memory>

class LvTextNode : public TextNode {
public:
    LvTextNode(const QString &text, const TextNodeStyle &style, std::optional<QSizeF> size = std::nullopt,
               const LabelNodeArgs &args = {}, bool variableVisible = false);
    ~LvTextNode() override;

    QString text() const override { return text_; }
    void setText(const QString &text);
    std::optional<QString> variable() const override { return variable_; }
    void setVariable(const std::optional<QString> &variable) override;
    std::optional<QString> varValue() const override { return varValue_; }
    void setVarValue(const std::optional<QString> &value) override;
    bool variableVisible() const override { return variableVisible_; }
    void setVariableVisible(bool visible);
    bool canLinkVariable() const override { return true; }

    // The text that is shown and laid out.
    QString realText() const;
    LvTextStyle getTextStyle() const;
    // Measures the shown text in a throw-away layout.
    QSizeF computeTextSize(std::optional<double> maxWidth = std::nullopt) const;

    QSizeF bundleSize() const override;
    QSizeF realSize() const override;
    QSizeF minBundleSize() const override;
    void update(const NodeUpdate &changes) override;

    // Loads the font and lays the text out; sets the box from the layout.
    QFuture<void> init() override;
    // Keeps the on-screen top-left corner of a rotated node in place when its content changes; with
    // holdOneLine, the box first widens to hold the whole text on one line (never narrows).
    void checkTextAngleOffset(bool holdOneLine = false);
    void paint(QPainter &painter, const QSizeF &size) override;
    QString prepareError() const override;

    bool isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys = {}) const override;
    void dispose() override;

    std::optional<double> minTextWidth;
    std::unique_ptr<LvTextLayout> textLayout;

    // One laid-out line of justified text.
    struct LineText {
        double height = 0;
        double width = 0;
        double baseline = 0;
        QString text;
    };
    QList<LineText> lineTexts() const;

protected:
    // The folder font files are looked up in; empty while the node is on no label canvas.
    virtual std::optional<QString> fontDirectory() const { return std::nullopt; }

    bool oddTurns() const { return (quarterTurns.value_or(0) & 1) != 0; }
    double alongScale() const { return oddTurns() ? transformScaleY : transformScaleX; }
    double acrossScale() const { return oddTurns() ? transformScaleX : transformScaleY; }
    double along(const QSizeF &box) const { return oddTurns() ? box.height() : box.width(); }
    QSizeF boxFrom(double along, double across) const;

private:
    bool isComputeMinWidth() const;
    void paintJustify(QPainter &painter);

    QString text_;
    bool variableVisible_ = false;
    std::optional<QString> variable_;
    std::optional<QString> varValue_;
    // What the last layout measured its narrowest width from; while it stands, that width stands.
    struct LaidOutWith {
        QString family;
        double fontSize;
        double textStyleHeight;
        double letterSpacing;
        QString text;
    };
    std::optional<LaidOutWith> lastLayout_;
    QString fontError_;
};
