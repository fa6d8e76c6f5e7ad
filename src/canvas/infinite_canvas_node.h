// The engine's abstract canvas node: geometry, permissions, lock, rotation, identity and engine JSON keys.
#pragma once

#include "canvas/change_notifier.h"

#include <QFuture>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class InfiniteCanvasController;
class LabelCanvasController;
class NodeButtonDecoration;

// How node content is clipped to the node box; JSON holds the value's name.
enum class ClipBehavior { none, hardEdge, antiAlias, antiAliasWithSaveLayer };

QString clipBehaviorName(ClipBehavior clip);
// Exact (case-sensitive) name match; empty when no value has that name.
std::optional<ClipBehavior> clipBehaviorFromName(const QString &name);

// What a node learns about the canvas that paints it. The label scope is the node-library controller
// of the label canvas the node sits on (empty outside a label canvas).
struct NodeBuildContext {
    InfiniteCanvasController *controller = nullptr;
    LabelCanvasController *labelScope = nullptr;
    // Asks the canvas for another paint, e.g. once the node's preparation has finished.
    std::function<void()> markNeedsPaint = {};
};

// Paints a prepared node's content into the box (0, 0, size) of the painter's current coordinates.
using NodeDrawing = std::function<void(QPainter &painter, const QSizeF &size)>;

// The node's optional value with its own listeners.
class NodeValueNotifier : public ChangeNotifier {
public:
    const QVariant &value() const { return value_; }
    // Notifies only when the value changes.
    void setValue(const QVariant &value);

private:
    QVariant value_;
};

// Proposed changes for InfiniteCanvasNode::update; every member is optional.
struct NodeUpdate {
    std::optional<QPointF> offset = std::nullopt;
    std::optional<QSizeF> size = std::nullopt;
    std::optional<bool> lock = std::nullopt;
    std::optional<double> angle = std::nullopt;
};

// Engine constructor arguments (only the label node base calls it and supplies the defaults).
struct CanvasNodeArgs {
    QString key = {};
    std::optional<QSizeF> size = std::nullopt;
    std::optional<QString> label = std::nullopt;
    std::optional<int> quarterTurns = std::nullopt;
    bool allowResize = true;
    bool allowMove = true;
    bool ratioBox = false;
    ClipBehavior clipBehavior = ClipBehavior::none;
    bool lock = false;
    double angle = 0.0;
    QPointF offset = {};
};

class InfiniteCanvasNode : public ChangeNotifier {
public:
    explicit InfiniteCanvasNode(const CanvasNodeArgs &args);
    ~InfiniteCanvasNode() override;

    // Identity within a scene, written as "id".
    const QString key;
    // Stored size; when empty, realSize() falls back to bundleSize().
    std::optional<QSizeF> size = std::nullopt;
    std::optional<QString> label = std::nullopt;
    std::optional<int> quarterTurns = std::nullopt;
    bool allowResize;
    bool allowMove;
    // The stored keep-ratio flag; read it through ratioBox(), which kinds may answer differently.
    bool ratioBoxSetting;
    ClipBehavior clipBehavior;
    // Locked nodes keep their offset against setOffset() and update().
    bool lock;
    // Degrees, clockwise on screen, about the centre of the node rectangle.
    double angle;
    // Per-node handle decoration; empty means the canvas default.
    std::shared_ptr<NodeButtonDecoration> decoration;
    // An additional area (canvas points) that counts as a hit on the node.
    std::optional<QRectF> extraHitRect = std::nullopt;
    NodeValueNotifier notifier;

    virtual QSizeF bundleSize() const = 0;
    virtual QSizeF minBundleSize() const;
    virtual QSizeF maxBundleSize() const;
    QSizeF clampSize(const QSizeF &proposed, bool keepRatio) const;
    // Kinds that show their box scaled (text) answer the shown size.
    virtual QSizeF realSize() const;
    // The unrotated node rectangle: offset and realSize.
    QRectF rect() const;

    QPointF offset() const { return offset_; }
    // Ignored while the node is locked.
    void setOffset(const QPointF &offset);
    // Applies the proposed values the node's permissions allow; never notifies.
    virtual void update(const NodeUpdate &changes);
    // Moves the node whatever its lock and move permission; never notifies.
    virtual void forceUpdate(std::optional<QPointF> offset = std::nullopt);

    virtual bool ratioBox() const { return ratioBoxSetting; }
    QVariant value() const { return notifier.value(); }

    // The engine keys of the node JSON.
    virtual nlohmann::ordered_json basicJson() const;
    virtual nlohmann::ordered_json toJson() const = 0;
    // Compares a stored node map with toJson() (two decimals for reals, "version" and "device" ignored).
    // A null json is never equal. The given map is not changed.
    virtual bool isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys = {}) const;

    virtual std::shared_ptr<NodeButtonDecoration> buttonDecoration() const { return decoration; }

    // Paints the node content as the canvas shows it into (0, 0, size) of the painter's coordinates.
    virtual void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context) = 0;
    // The canvas passed the node by without building it (it lies outside the area painted): the node
    // learns the canvas it sits on all the same.
    virtual void attach(const NodeBuildContext &) {}
    // Prepares the node for off-screen rasterising and answers how to paint it.
    virtual QFuture<NodeDrawing> buildDrawWidget() = 0;

    // Why the node's last preparation failed (it then draws its error label); empty when it drew its
    // real content. The rasteriser reports it so that printing can refuse.
    virtual QString prepareError() const { return {}; }

    // Called by the handles when a handle drag ends or is cancelled.
    virtual void panEndResize() {}

    void dispose() override;

private:
    QPointF offset_;
};

using NodePtr = std::shared_ptr<InfiniteCanvasNode>;

inline constexpr double kInfiniteSize = std::numeric_limits<double>::infinity();
