#include "ostrel/unknown_node.h"

#include "ostrel/inline_custom_painter.h"

#include <QFont>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace unknown_node_detail {
// The toolkit's default text size.
constexpr int kDefaultTextPixelSize = 14;
} // namespace unknown_node_detail

UnknownNode::UnknownNode(std::optional<QSizeF> size, const LabelNodeArgs &args)
    : LabelCanvasNode(NodeCode::unknown, size, args)
{
}

std::shared_ptr<UnknownNode> UnknownNode::fromJson(const nlohmann::ordered_json &json)
{
    Q_UNUSED(json);
    return std::make_shared<UnknownNode>();
}

void UnknownNode::paint(QPainter &painter, const QSizeF &size)
{
    InlineCustomPainter(brush(), [](NodeBrush &brush, QPainter &p, const QRectF &rect) {
        QFont font = p.font();
        font.setPixelSize(unknown_node_detail::kDefaultTextPixelSize);
        p.setFont(font);
        p.setPen(brush.color);
        p.drawText(QRectF(rect.topLeft(), QSizeF(rect.width(), 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("unknown"));
    }).paint(painter, size);
}

nlohmann::ordered_json UnknownNode::toJson() const
{
    return basicJson();
}
