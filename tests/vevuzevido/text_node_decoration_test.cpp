#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "label_document/nodes/text_node_decoration.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

using P = NodeDecorationPosition;

// Where a point of the node's box (0..real width, 0..real height) is on the canvas, with the angle.
static QPointF onCanvas(const MvTextNode &node, QPointF local)
{
    const QSizeF real = node.realSize();
    const QPointF centre(real.width() / 2, real.height() / 2);
    QTransform turn;
    turn.rotate(node.angle);
    return node.offset() + centre + turn.map(local - centre);
}

static std::shared_ptr<MvTextNode> textNode(const QString &text, NodeTextAlign align, QSizeF frame, double angle = 0)
{
    auto node = std::make_shared<MvTextNode>(QStringLiteral("t"), std::nullopt, QPointF(100, 100), text, 12, 0,
                                             MvTextNodeArgs{.angle = angle, .size = frame, .textAlign = align});
    node->init().waitForFinished();
    return node;
}

static void drag(const MvTextNode &node, P position, QPointF delta, MvTextNode &target)
{
    const auto decoration = std::dynamic_pointer_cast<NodeDesktopDragDecoration>(node.buttonDecoration());
    ASSERT_TRUE(decoration);
    const auto update = decoration->dragUpdateFor(position);
    ASSERT_TRUE(update);
    DragDetails details;
    details.delta = delta;
    update(details, target);
}

TEST(TextNodeDecorationTest, HandleSets)
{
    auto node = textNode(QStringLiteral("abc"), NodeTextAlign::left, {80, 20});
    const auto handles = [&] { return std::dynamic_pointer_cast<TextNodeDecoration>(node->buttonDecoration())->buttons(); };
    EXPECT_EQ(handles(), (std::vector<P>{P::leftCenter, P::rightCenter}));
    node->quarterTurns = 1;
    EXPECT_EQ(handles(), (std::vector<P>{P::topCenter, P::bottomCenter}));
    node->quarterTurns = 2;
    EXPECT_EQ(handles(), (std::vector<P>{P::leftCenter, P::rightCenter}));
    node->textAlign = NodeTextAlign::tiling;
    EXPECT_EQ(handles().size(), 8u);
    node->startDoubleTapEdit();
    EXPECT_TRUE(handles().empty());
    node->endEdit();

    // Merging with the canvas default keeps the text handles and fills what this one lacks.
    NodeDesktopDragDecoration::Args fallback;
    fallback.btnBorderColor = QColor(Qt::green);
    const auto merged = node->buttonDecoration();
    const auto mergedText = std::dynamic_pointer_cast<TextNodeDecoration>(
        std::dynamic_pointer_cast<TextNodeDecoration>(merged)->merge(NodeDesktopDragDecoration(fallback)));
    ASSERT_TRUE(mergedText);
    EXPECT_EQ(mergedText->node(), node.get());
    EXPECT_EQ(mergedText->btnBorderColor, QColor(Qt::green));

    // The variable picture only behind a bound node.
    EXPECT_FALSE(mergedText->builderBackground());
    node->setVariable(QStringLiteral("v"));
    const auto background = std::dynamic_pointer_cast<TextNodeDecoration>(node->buttonDecoration())->builderBackground();
    ASSERT_TRUE(background);
    MivoraController controller(MivoraControllerArgs{.size = {40, 30}});
    const auto paint = [&](bool selected) {
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        background(painter, QSizeF(40, 20), controller, selected, 0, 1);
        painter.end();
        return image;
    };
    QImage empty(40, 20, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(paint(false), empty);
    EXPECT_NE(paint(true), empty);
}

TEST(TextNodeDecorationTest, PlainTextEdgesChangeTheFrameAndRewrap)
{
    auto node = textNode(QStringLiteral("one two three four five six"), NodeTextAlign::left, {400, 20});
    const double oneLine = node->boxSize().height();
    const QPointF leftEdge = onCanvas(*node, {0, node->realSize().height() / 2});
    drag(*node, P::rightCenter, {10, 7}, *node);
    EXPECT_DOUBLE_EQ(node->boxSize().width(), 410);
    EXPECT_EQ(node->transformScaleX, 1);
    EXPECT_EQ(onCanvas(*node, {0, node->realSize().height() / 2}), leftEdge);

    // Narrowed, the text wraps onto more lines; the font size never changes.
    drag(*node, P::rightCenter, {-300, 0}, *node);
    node->init().waitForFinished();
    EXPECT_GT(node->boxSize().height(), oneLine * 1.5);
    EXPECT_EQ(node->fontSize, 12);

    // Past the minimum width the left handle stops; the node neither flips nor moves on.
    const double minimum = node->minBundleSize().width();
    drag(*node, P::leftCenter, {1000, 0}, *node);
    EXPECT_NEAR(node->boxSize().width(), minimum, 1e-9);
    const QPointF stopped = node->offset();
    drag(*node, P::leftCenter, {50, 0}, *node);
    EXPECT_EQ(node->offset(), stopped);
}

TEST(TextNodeDecorationTest, TheOppositeEdgeStaysPutAtAnAngle)
{
    for (const double angle : {90.0, 30.0, 215.0}) {
        auto node = textNode(QStringLiteral("one two three"), NodeTextAlign::left, {200, 20}, angle);
        const double h = node->realSize().height();
        const QPointF left = onCanvas(*node, {0, h / 2});
        drag(*node, P::rightCenter, {25, 0}, *node);
        EXPECT_DOUBLE_EQ(node->boxSize().width(), 225) << angle;
        const QPointF leftAfter = onCanvas(*node, {0, h / 2});
        EXPECT_NEAR(leftAfter.x(), left.x(), 1e-9) << angle;
        EXPECT_NEAR(leftAfter.y(), left.y(), 1e-9) << angle;
        EXPECT_NE(node->offset(), QPointF(100, 100)) << angle;

        const QPointF right = onCanvas(*node, {node->realSize().width(), h / 2});
        drag(*node, P::leftCenter, {-15, 0}, *node);
        const QPointF rightAfter = onCanvas(*node, {node->realSize().width(), h / 2});
        EXPECT_NEAR(rightAfter.x(), right.x(), 1e-9) << angle;
        EXPECT_NEAR(rightAfter.y(), right.y(), 1e-9) << angle;
    }
}

TEST(TextNodeDecorationTest, TiledTextScalesInsteadOfWrapping)
{
    auto node = textNode(QStringLiteral("TILE"), NodeTextAlign::tiling, {0, 0}, 40);
    const QSizeF frame = node->boxSize();
    const QPointF bottom = onCanvas(*node, {node->realSize().width() / 2, node->realSize().height()});
    drag(*node, P::topCenter, {0, -frame.height()}, *node);
    EXPECT_EQ(node->boxSize(), frame);
    EXPECT_DOUBLE_EQ(node->transformScaleY, 2);
    EXPECT_EQ(node->transformScaleX, 1);
    const QPointF bottomAfter = onCanvas(*node, {node->realSize().width() / 2, node->realSize().height()});
    EXPECT_NEAR(bottomAfter.x(), bottom.x(), 1e-9);
    EXPECT_NEAR(bottomAfter.y(), bottom.y(), 1e-9);

    // Squeezed, it stops at 1% of its minimum size.
    drag(*node, P::rightCenter, {-10 * frame.width(), 0}, *node);
    EXPECT_NEAR(node->realSize().width(), node->minBundleSize().width() * 0.01, 1e-9);

    // A corner keeps the ratio of the real size and the opposite corner in place.
    auto corner = textNode(QStringLiteral("TILE"), NodeTextAlign::tiling, {0, 0}, 25);
    const double ratio = corner->realSize().width() / corner->realSize().height();
    const QPointF bottomRight = onCanvas(*corner, {corner->realSize().width(), corner->realSize().height()});
    drag(*corner, P::topLeft, {-20, -20 / ratio}, *corner);
    EXPECT_GT(corner->transformScaleX, 1);
    EXPECT_NEAR(corner->realSize().width() / corner->realSize().height(), ratio, 1e-9);
    const QPointF bottomRightAfter = onCanvas(*corner, {corner->realSize().width(), corner->realSize().height()});
    EXPECT_NEAR(bottomRightAfter.x(), bottomRight.x(), 1e-9);
    EXPECT_NEAR(bottomRightAfter.y(), bottomRight.y(), 1e-9);
    EXPECT_EQ(corner->fontSize, 12);
}
