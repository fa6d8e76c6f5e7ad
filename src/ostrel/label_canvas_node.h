// The abstract base of every label node kind: kind code, colour, variable binding, paint protocol, label JSON keys.
#pragma once

#include "canvas/infinite_canvas_node.h"
#include "ostrel/lv_enums.h"

#include <QBrush>
#include <QColor>
#include <QPen>

#include <memory>
#include <optional>

class LabelCanvasController;

// The JSON version every node-library controller answers and every label node writes.
inline constexpr char kLabelJsonVersion[] = "004";

// How a node kind draws its content: colour, fill or stroke, stroke width, anti-aliasing.
struct NodeBrush {
    enum class Style { fill, stroke };
    QColor color = QColor::fromRgba(0xFF000000);
    Style style = Style::fill;
    double strokeWidth = 0.0;
    Qt::PenCapStyle strokeCap = Qt::FlatCap;
    Qt::PenJoinStyle strokeJoin = Qt::MiterJoin;
    bool antiAlias = true;

    // The pen for stroking (NoPen for a fill brush).
    QPen pen() const;
    // The brush for filling (NoBrush for a stroke brush).
    QBrush fill() const;
    // Sets the painter's pen, brush and anti-aliasing from this brush.
    void applyTo(QPainter &painter) const;
};

// Named constructor arguments of a label node, with their defaults.
struct LabelNodeArgs {
    bool allowMove = true;
    bool allowResize = true;
    double angle = 0.0;
    ClipBehavior clipBehavior = ClipBehavior::none;
    QColor color = QColor::fromRgba(0xFF000000);
    std::optional<QString> key = std::nullopt;
    std::optional<QString> label = std::nullopt;
    bool lock = false;
    std::optional<QPointF> offset = std::nullopt;
    std::optional<int> quarterTurns = std::nullopt;
    bool ratioBox = false;
    std::optional<QString> refkey = std::nullopt;
    std::optional<QString> varValue = std::nullopt;
    std::optional<QString> variable = std::nullopt;
};

// Arguments of LabelCanvasNode::copy.
struct NodeCopyArgs {
    std::optional<QString> key = std::nullopt;
    LabelCanvasController *controller = nullptr;
    std::optional<QPointF> offset = std::nullopt;
    std::optional<int> serialIndex = std::nullopt;
};

class LabelCanvasNode : public InfiniteCanvasNode {
public:
    explicit LabelCanvasNode(NodeCode code, std::optional<QSizeF> size = std::nullopt, const LabelNodeArgs &args = {});

    // Travels unchanged through copies and JSON; becomes the id when no key is given.
    std::optional<QString> refkey = std::nullopt;

    virtual NodeCode code() const { return code_; }
    virtual QColor color() const { return color_; }
    // The setters count a change (markChanged) for whoever keeps the node's look.
    virtual void setColor(const QColor &color)
    {
        color_ = color;
        markChanged();
    }
    virtual std::optional<QString> serial() const { return serial_; }
    virtual std::optional<QString> variable() const { return variable_; }
    virtual void setVariable(const std::optional<QString> &variable)
    {
        variable_ = variable;
        markChanged();
    }
    virtual std::optional<QString> varValue() const { return varValue_; }
    virtual void setVarValue(const std::optional<QString> &value)
    {
        varValue_ = value;
        markChanged();
    }
    // Whether the kind accepts a variable binding at all.
    virtual bool canLinkVariable() const { return false; }
    bool isLinkVariable() const;

    // The label controller of the canvas that last built the node; empty before the first build,
    // after dispose and off any label canvas.
    LabelCanvasController *controller() const { return lastContext_.labelScope; }
    const NodeBuildContext &lastContext() const { return lastContext_; }
    QString jsonVersion() const;

    // Preparation before painting (fonts, pictures, layout); the base is ready at once.
    virtual QFuture<void> init();
    // Remembers the context, starts init() and paints at once; the canvas is asked to paint again when
    // a preparation that was still running completes.
    void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context) override;
    // Remembers the context when the node has none from this canvas yet.
    void attach(const NodeBuildContext &context) override;
    // Draws the kind's content into (0, 0, size).
    virtual void paint(QPainter &painter, const QSizeF &size) = 0;
    // The base brush: the node colour, fill style, anti-aliased.
    virtual NodeBrush brush() const;
    // Awaits init(), then answers a drawing that paints the node.
    QFuture<NodeDrawing> buildDrawWidget() override;

    // A new node of the same kind with the same settings; the base throws std::logic_error, every
    // concrete kind of the editor implements it.
    virtual std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const;
    // Where a pasted copy lands: the node's own offset, shifted by 10 + 10 x pasteCount on both axes when
    // some node of the scene sits exactly at that offset.
    QPointF defCopyOffset(const InfiniteCanvasController &controller, int pasteCount) const;
    virtual void setSerialIndex(int index) { Q_UNUSED(index); }
    // The index its JSON keeps under "serial_index"; 0 for kinds without one.
    virtual int serialIndexOf() const { return 0; }
    // True while a text field inside the node (a table cell edited in place) has the keyboard; the
    // editor's canvas shortcuts stay off meanwhile.
    virtual bool editsInPlace() const { return false; }

    nlohmann::ordered_json basicJson() const override;
    void dispose() override;

protected:
    NodeCode code_;
    QColor color_;
    std::optional<QString> serial_ = std::nullopt;
    std::optional<QString> variable_ = std::nullopt;
    std::optional<QString> varValue_ = std::nullopt;

private:
    NodeBuildContext lastContext_;
};

using LabelNodePtr = std::shared_ptr<LabelCanvasNode>;
