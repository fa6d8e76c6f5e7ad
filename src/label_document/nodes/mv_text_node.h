// The editor's text node: the document reader, copies for duplicate and paste, in-place editing on the
// canvas and its own resize handles.
#pragma once

#include "ostrel/lv_text_node.h"
#include "label_document/entity/mv_node_editor.h"

#include <memory>

// Named settings of MvTextNode with their defaults.
struct MvTextNodeArgs {
    bool allowMove = true;
    bool allowResize = true;
    double angle = 0;
    QColor backgroundColor = QColor::fromRgba(0x00000000);
    bool bold = false;
    ClipBehavior clipBehavior = ClipBehavior::none;
    QColor color = QColor::fromRgba(0xFF000000);
    NodeTextDecoration decoration = NodeTextDecoration::none;
    QColor decorationColor = QColor::fromRgba(0xFF000000);
    bool italic = false;
    bool lock = false;
    std::shared_ptr<LvFontFamily> lvFontFamily = nullptr;
    std::optional<int> quarterTurns = std::nullopt;
    bool reverse = false;
    QColor reverseBackgroundColor = QColor::fromRgba(0xFF000000);
    QColor reverseDecorationColor = QColor::fromRgba(0xFFFFFFFF);
    QColor reverseTextColor = QColor::fromRgba(0xFFFFFFFF);
    // Laid out from the text when empty.
    std::optional<QSizeF> size = std::nullopt;
    NodeTextAlign textAlign = NodeTextAlign::left;
    QColor textColor = QColor::fromRgba(0xFF000000);
    double textStyleLetterSpacing = 0;
    double transformScaleX = 1;
    double transformScaleY = 1;
    std::optional<QString> varValue = std::nullopt;
    std::optional<QString> variable = std::nullopt;
    bool variableVisible = false;
};

class MvTextNode : public LvTextNode {
public:
    // The cursor of the in-place field looks this wide (screen pixels) at any zoom.
    static constexpr double kCursorPixels = 2;

    MvTextNode(const std::optional<QString> &key, const std::optional<QString> &label, const QPointF &position,
               const QString &text, double fontSize, double textStyleHeight, const MvTextNodeArgs &args = {});
    MvTextNode(const QString &text, const TextNodeStyle &style, std::optional<QSizeF> size, const LabelNodeArgs &args,
               bool variableVisible);
    ~MvTextNode() override;

    // Reads a stored text record; throws JsonTypeError on a missing required key or a value of the wrong
    // kind (a real key holding an integer counts as wrong).
    static std::shared_ptr<MvTextNode> formJson(const nlohmann::ordered_json &record);

    // Through the editor controller: placed by defCopyOffset and named "<label>-<Copy>" made unique;
    // otherwise at the given offset (else the source's) with the source's label.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // In-place editing: the editor controller starts it on a double click and ends it on a press
    // outside the node. The field comes from the editor the node sits in; outside one nothing is typed.
    bool editing() const { return editing_; }
    void startDoubleTapEdit();
    void endEdit();
    // The in-place field while editing (it sits over the node on the canvas view), else none.
    MvTextEditField *editField() const { return editField_.get(); }
    // Text typed into the field: the bound value of a node bound to a variable, else the text.
    void typed(const QString &value);
    // The field's box in the node's content frame before the node's scales: (0, 0, real width / sx +
    // cursor width + 1, real height / sy); the field is shown scaled by (sx, sy).
    QRectF editFieldBox(const QSizeF &realSize, double zoom) const;
    double cursorWidth(double zoom) const;

    std::shared_ptr<NodeButtonDecoration> buttonDecoration() const override;
    void paint(QPainter &painter, const QSizeF &size) override;
    void dispose() override;

protected:
    std::optional<QString> fontDirectory() const override;

private:
    bool editing_ = false;
    std::unique_ptr<MvTextEditField> editField_;
};
