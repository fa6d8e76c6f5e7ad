/*
 * Gives a canvas node its geometry, its guarded changes and the JSON keys that node kinds share. A
 * node without a stored size falls back to bundleSize(), and both rect() and the JSON read the
 * size through the overridable realSize(). Proposed changes pass through update(), which checks
 * the node's flags and clamps sizes, while forceUpdate() writes the offset directly. Neither
 * notifies, so a caller that changes a node has to trigger the repaint itself; setting the node's
 * value does notify, through its separate notifier.
 */
#include "canvas/infinite_canvas_node.h"

#include "canvas/canvor_utils.h"

#include <nlohmann/json.hpp>

#include <array>

using Json = nlohmann::ordered_json;

namespace canvas_node_detail {
// Indexed by the enumerator's number, so the order must match ClipBehavior. The names end up in
// stored JSON: renaming one makes clipBehaviorFromName() miss it in existing documents.
constexpr std::array<const char *, 4> kClipNames = {"none", "hardEdge", "antiAlias", "antiAliasWithSaveLayer"};
constexpr QSizeF kDefaultMinBundleSize(9, 9);
constexpr const char *kEngineJsonVersion = "002";
constexpr const char *kDevice = "windows";

Json variantToJson(const QVariant &v)
{
    // Without this an unset value would reach the default branch and be written as an empty string
    // instead of null.
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return v.toLongLong();
    // Kept apart from the signed types because a large unsigned 64-bit value does not fit
    // toLongLong().
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    default: return v.toString().toStdString();
    }
}
} // namespace canvas_node_detail

QString clipBehaviorName(ClipBehavior clip)
{
    return QString::fromLatin1(canvas_node_detail::kClipNames[static_cast<std::size_t>(clip)]);
}

std::optional<ClipBehavior> clipBehaviorFromName(const QString &name)
{
    for (std::size_t i = 0; i < canvas_node_detail::kClipNames.size(); ++i) {
        if (name == QLatin1String(canvas_node_detail::kClipNames[i]))
            return static_cast<ClipBehavior>(i);
    }
    return std::nullopt;
}

void NodeValueNotifier::setValue(const QVariant &value)
{
    // QVariant compares numbers across types, so int 1 equals double 1.0. The type check lets that
    // change through, as the two are written differently in JSON.
    if (value_ == value && value_.typeId() == value.typeId())
        return;
    value_ = value;
    notifyListeners();
}

InfiniteCanvasNode::InfiniteCanvasNode(const CanvasNodeArgs &args)
    : key(args.key), size(args.size), label(args.label), quarterTurns(args.quarterTurns),
      allowResize(args.allowResize), allowMove(args.allowMove), ratioBoxSetting(args.ratioBox),
      clipBehavior(args.clipBehavior), lock(args.lock), angle(args.angle), offset_(args.offset)
{
}

InfiniteCanvasNode::~InfiniteCanvasNode() = default;

QSizeF InfiniteCanvasNode::minBundleSize() const
{
    return canvas_node_detail::kDefaultMinBundleSize;
}

QSizeF InfiniteCanvasNode::maxBundleSize() const
{
    return {kInfiniteSize, kInfiniteSize};
}

// keepRatio matters only when a limit is hit; a proposal within the limits comes back unchanged,
// whatever its ratio. With a current size of 40 x 20 and a minimum of 9 x 9, proposing 4 x 2 first
// gives 9 x 4.5, then the height rule makes it 18 x 9.
QSizeF InfiniteCanvasNode::clampSize(const QSizeF &proposed, bool keepRatio) const
{
    const QSizeF min = minBundleSize();
    const QSizeF max = maxBundleSize();
    const QSizeF current = size.value_or(bundleSize());
    const double ratio = current.width() / current.height();

    QSizeF result = proposed;
    if (proposed.width() < min.width() || proposed.width() > max.width()) {
        const double w = std::clamp(proposed.width(), min.width(), max.width());
        result = keepRatio ? QSizeF(w, w / ratio) : QSizeF(w, proposed.height());
    }
    // Tests the result, not the proposal, since the width correction may have changed the height.
    if (result.height() >= min.height() && result.height() <= max.height())
        return result;
    const double h = std::clamp(result.height(), min.height(), max.height());
    return keepRatio ? QSizeF(h * ratio, h) : QSizeF(result.width(), h);
}

QSizeF InfiniteCanvasNode::realSize() const
{
    return size ? *size : bundleSize();
}

QRectF InfiniteCanvasNode::rect() const
{
    return {offset_, realSize()};
}

void InfiniteCanvasNode::setOffset(const QPointF &offset)
{
    if (!lock)
        offset_ = offset;
}

void InfiniteCanvasNode::update(const NodeUpdate &changes)
{
    // Runs before the lock is changed, so the old lock decides: unlocking and moving in one call
    // leaves the node in place.
    if (changes.offset && allowMove && !lock)
        offset_ = *changes.offset;
    // The lock does not block resizing; only allowResize does.
    if (changes.size && allowResize)
        size = clampSize(*changes.size, ratioBox());
    if (changes.lock)
        lock = *changes.lock;
    if (changes.angle)
        angle = *changes.angle;
}

void InfiniteCanvasNode::forceUpdate(std::optional<QPointF> offset)
{
    if (offset)
        offset_ = *offset;
}

Json InfiniteCanvasNode::basicJson() const
{
    using namespace canvas_node_detail;
    const QSizeF real = realSize();
    Json json = Json::object();
    json["size"] = {{"width", real.width()}, {"height", real.height()}};
    json["offset"] = {{"x", offset_.x()}, {"y", offset_.y()}};
    json["quarter_turns"] = quarterTurns ? Json(*quarterTurns) : Json(nullptr);
    json["label"] = label ? Json(label->toStdString()) : Json(nullptr);
    json["allow_resize"] = allowResize;
    json["allow_move"] = allowMove;
    json["clip_behavior"] = clipBehaviorName(clipBehavior).toStdString();
    json["ratio_box"] = ratioBox();
    json["value"] = variantToJson(value());
    json["lock"] = lock;
    json["id"] = key.toStdString();
    json["angle"] = angle;
    json["version"] = kEngineJsonVersion;
    json["device"] = kDevice;
    return json;
}

bool InfiniteCanvasNode::isEqualJson(const Json &json, const std::vector<std::string> &ignoreKeys) const
{
    if (json.is_null())
        return false;
    std::vector<std::string> keys = ignoreKeys;
    keys.emplace_back("version");
    keys.emplace_back("device");
    // Compares with the virtual toJson(), so keys a kind adds to the basic ones count too.
    return CanvorUtils::isMapEqual(json, toJson(), keys);
}

void InfiniteCanvasNode::dispose()
{
    notifier.dispose();
    ChangeNotifier::dispose();
}
