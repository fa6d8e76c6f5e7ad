#include "ostrel/label_canvas_node.h"

#include "ostrel/label_json_util.h"

#include "canvas/infinite_canvas_controller.h"

#include <QCoreApplication>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace label_node_detail {

// The microsecond clock, made strictly increasing so that two nodes made within the same microsecond
// still get different ids, on any thread: the print road's painters make nodes at once.
QString newNodeId()
{
    static std::atomic<qint64> last{0};
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    qint64 seen = last.load(std::memory_order_relaxed);
    qint64 id;
    do
        id = std::max(micros, seen + 1);
    while (!last.compare_exchange_weak(seen, id, std::memory_order_relaxed));
    return QString::number(id);
}

CanvasNodeArgs engineArgs(std::optional<QSizeF> size, const LabelNodeArgs &args)
{
    CanvasNodeArgs engine;
    engine.key = args.key ? *args.key : args.refkey ? *args.refkey : newNodeId();
    engine.size = size;
    engine.label = args.label;
    engine.quarterTurns = args.quarterTurns;
    engine.allowResize = args.allowResize;
    engine.allowMove = args.allowMove;
    engine.ratioBox = args.ratioBox;
    engine.clipBehavior = args.clipBehavior;
    engine.lock = args.lock;
    engine.angle = args.angle;
    engine.offset = args.offset.value_or(QPointF(0, 0));
    return engine;
}

} // namespace label_node_detail

QPen NodeBrush::pen() const
{
    if (style != Style::stroke)
        return Qt::NoPen;
    QPen pen(color, strokeWidth, Qt::SolidLine, strokeCap, strokeJoin);
    return pen;
}

QBrush NodeBrush::fill() const
{
    return style == Style::fill ? QBrush(color) : QBrush(Qt::NoBrush);
}

void NodeBrush::applyTo(QPainter &painter) const
{
    painter.setPen(pen());
    painter.setBrush(fill());
    painter.setRenderHint(QPainter::Antialiasing, antiAlias);
}

LabelCanvasNode::LabelCanvasNode(NodeCode code, std::optional<QSizeF> size, const LabelNodeArgs &args)
    : InfiniteCanvasNode(label_node_detail::engineArgs(size, args)), refkey(args.refkey), code_(code),
      color_(args.color), variable_(args.variable), varValue_(args.varValue)
{
}

bool LabelCanvasNode::isLinkVariable() const
{
    if (!canLinkVariable())
        return false;
    const std::optional<QString> name = variable();
    return name && !name->isEmpty();
}

QString LabelCanvasNode::jsonVersion() const
{
    return QString::fromLatin1(kLabelJsonVersion);
}

QFuture<void> LabelCanvasNode::init()
{
    return QtFuture::makeReadyFuture();
}

void LabelCanvasNode::build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context)
{
    lastContext_ = context;
    QFuture<void> prepared = init();
    if (!prepared.isFinished() && context.markNeedsPaint && QCoreApplication::instance()) {
        prepared.then(QCoreApplication::instance(), [repaint = context.markNeedsPaint] { repaint(); });
    }
    paint(painter, size);
}

void LabelCanvasNode::attach(const NodeBuildContext &context)
{
    if (lastContext_.controller != context.controller || lastContext_.labelScope != context.labelScope)
        lastContext_ = context;
}

NodeBrush LabelCanvasNode::brush() const
{
    NodeBrush brush;
    brush.color = color();
    return brush;
}

QFuture<NodeDrawing> LabelCanvasNode::buildDrawWidget()
{
    return init().then([this] {
        return NodeDrawing([this](QPainter &painter, const QSizeF &size) { paint(painter, size); });
    });
}

std::shared_ptr<LabelCanvasNode> LabelCanvasNode::copy(const NodeCopyArgs &args) const
{
    Q_UNUSED(args);
    throw std::logic_error("copy() 方法未重写实现");
}

QPointF LabelCanvasNode::defCopyOffset(const InfiniteCanvasController &controller, int pasteCount) const
{
    const QPointF own = offset();
    const bool occupied = std::any_of(controller.nodes.begin(), controller.nodes.end(),
                                      [&own](const NodePtr &node) {
                                          return node->offset().x() == own.x() && node->offset().y() == own.y();
                                      });
    if (!occupied)
        return own;
    const double shift = 10 + 10.0 * pasteCount;
    return own + QPointF(shift, shift);
}

Json LabelCanvasNode::basicJson() const
{
    Json json = InfiniteCanvasNode::basicJson();
    json["code"] = enumName(code()).toStdString();
    json["color"] = static_cast<std::uint32_t>(color().rgba());
    json["refkey"] = LabelJsonUtil::textOrNull(refkey);
    json["serial"] = LabelJsonUtil::textOrNull(serial());
    json["version"] = jsonVersion().toStdString();
    json["variable"] = LabelJsonUtil::textOrNull(variable());
    json["var_value"] = LabelJsonUtil::textOrNull(varValue());
    json["is_link_variable"] = isLinkVariable();
    return json;
}

void LabelCanvasNode::dispose()
{
    lastContext_ = {};
    InfiniteCanvasNode::dispose();
}
