// A minimal concrete engine node for canvas tests: a coloured box of a given natural size that reads its own
// JSON, so the engine is tested without the label node library.
#pragma once

#include "canvas/infinite_canvas_node.h"

#include <QColor>
#include <QPainter>
#include <QFuture>

#include <nlohmann/json.hpp>

// The engine's constructor arguments plus the box colour.
struct BoxArgs {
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
};

class TestBoxNode : public InfiniteCanvasNode {
    // Scenes tell nodes apart by key, so unnamed boxes still get distinct ones.
    static QString nextKey()
    {
        static int count = 0;
        return QStringLiteral("box%1").arg(++count);
    }

public:
    explicit TestBoxNode(std::optional<QSizeF> size = QSizeF(20, 10), const BoxArgs &args = {})
        : InfiniteCanvasNode(CanvasNodeArgs{.key = args.key ? *args.key : nextKey(),
                                            .size = size,
                                            .label = args.label,
                                            .quarterTurns = args.quarterTurns,
                                            .allowResize = args.allowResize,
                                            .allowMove = args.allowMove,
                                            .ratioBox = args.ratioBox,
                                            .clipBehavior = args.clipBehavior,
                                            .lock = args.lock,
                                            .angle = args.angle,
                                            .offset = args.offset.value_or(QPointF())}),
          color_(args.color)
    {
    }

    QSizeF natural{30, 15};
    QSizeF minSize{9, 9};
    QSizeF maxSize{kInfiniteSize, kInfiniteSize};
    int paints = 0;

    QColor color() const { return color_; }
    // Like an editor's change: the caller notifies.
    void setColor(const QColor &color) { color_ = color; }
    QSizeF bundleSize() const override { return natural; }
    QSizeF minBundleSize() const override { return minSize; }
    QSizeF maxBundleSize() const override { return maxSize; }
    virtual void paint(QPainter &painter, const QSizeF &size)
    {
        ++paints;
        painter.fillRect(QRectF(QPointF(0, 0), size), color_);
    }
    void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &) override { paint(painter, size); }
    QFuture<NodeDrawing> buildDrawWidget() override
    {
        return QtFuture::makeReadyFuture(NodeDrawing([this](QPainter &painter, const QSizeF &size) { paint(painter, size); }));
    }
    nlohmann::ordered_json toJson() const override
    {
        auto json = basicJson();
        json["color"] = color_.rgba();
        return json;
    }

    // Reads back what toJson wrote.
    static std::shared_ptr<TestBoxNode> fromJson(const nlohmann::ordered_json &json)
    {
        const auto text = [&](const char *name) -> std::optional<QString> {
            if (!json.contains(name) || !json[name].is_string())
                return std::nullopt;
            return QString::fromStdString(json[name].get<std::string>());
        };
        BoxArgs args;
        args.key = text("id");
        args.offset = QPointF(json["offset"]["x"].get<double>(), json["offset"]["y"].get<double>());
        args.angle = json["angle"].get<double>();
        args.lock = json["lock"].get<bool>();
        args.color = QColor::fromRgba(json["color"].get<QRgb>());
        if (json["quarter_turns"].is_number_integer())
            args.quarterTurns = json["quarter_turns"].get<int>();
        args.clipBehavior = clipBehaviorFromName(text("clip_behavior").value_or(QString())).value_or(ClipBehavior::none);
        args.label = text("label");
        args.allowMove = json["allow_move"].get<bool>();
        args.allowResize = json["allow_resize"].get<bool>();
        const QSizeF size(json["size"]["width"].get<double>(), json["size"]["height"].get<double>());
        return std::make_shared<TestBoxNode>(size, args);
    }

private:
    QColor color_;
};
