/*
 * Checks the panels for lines, shapes and variable values together with the PathEdits functions
 * behind them. Nodes are built with known angles, sizes and types, edited through the selection or
 * through a panel's fields, and then fetched again by key to see what was stored. Node geometry is
 * in points while lengths are entered in millimetres, so expected numbers differ by the label's
 * scale. The undo history shows which edits count as one step.
 */
#include "edit_views_fixture.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/line_view.h"
#include "vevuzevido/views/edit_views/path_edits.h"
#include "vevuzevido/views/edit_views/shape_view.h"
#include "vevuzevido/views/edit_views/variables_value_view.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"

#include <QTest>
#include <QTransform>

namespace {

// The width is the length of the line in points and the height its thickness. The angle turns the
// box about its centre, so the offset is a corner of the unturned box and not the visible start.
std::shared_ptr<MvLineNode> lineNode(const QString &key, double angle, double width, bool lock = false)
{
    LabelNodeArgs args;
    args.key = key;
    args.angle = angle;
    args.lock = lock;
    args.offset = QPointF(40, 40);
    return std::make_shared<MvLineNode>(LineNodeArgs{.width = width, .height = 4}, args);
}

std::shared_ptr<MvShapeNode> shapeNode(const QString &key, LvShapeNodeType type)
{
    LabelNodeArgs args;
    args.key = key;
    return std::make_shared<MvShapeNode>(ShapeNodeArgs{.type = type}, QSizeF(40, 30), args);
}

// The canvas point where the line starts: its box's left middle, turned about the box's centre.
QPointF startOf(const MvLineNode &line)
{
    // A line without a size of its own is measured by its bundleSize. For a flat line of 60 at x =
    // 40 the centre is at 70 and the start at 70 - 30 = 40.
    const QSizeF size = line.size.value_or(line.bundleSize());
    const QPointF centre = line.offset() + QPointF(size.width() / 2, size.height() / 2);
    QTransform turn;
    turn.rotate(line.angle);
    return centre + turn.map(QPointF(-size.width() / 2, 0));
}

} // namespace

class LineShapePanelTest : public EditViewsFixture {};

TEST_F(LineShapePanelTest, LengthenedLinesKeepTheirStartPoints)
{
    // Takes a line at 0 degrees, one at 30 and a locked one at 135. The lock does not keep a line
    // from being lengthened: all three must reach 90.
    makeLabel({lineNode("flat", 0, 60), lineNode("turned", 30, 60), lineNode("locked", 135, 60, true)});
    select({"flat", "turned", "locked"});
    QMap<QString, QPointF> starts;
    // The starts are measured before the edit. Going from 60 to 90 at 30 degrees, the centre has
    // to move 15 along the line, by about 12.99 and 7.5, so the offset changes by about -2.01 and
    // 7.5 while the start stays.
    for (const char *key : {"flat", "turned", "locked"})
        starts[key] = startOf(*node<MvLineNode>(key));
    const QPointF flatOffset = node<MvLineNode>("flat")->offset();
    // 90 points in millimetres at the label's 3 points per millimetre.
    PathEdits::setLength(PathEdits::Lines::current(*controller), 30);
    for (const char *key : {"flat", "turned", "locked"}) {
        const auto line = node<MvLineNode>(key);
        EXPECT_NEAR(PathEdits::lengthOf(*line), 90, 1e-9) << key;
        EXPECT_NEAR(startOf(*line).x(), starts[key].x(), 1e-6) << key;
        EXPECT_NEAR(startOf(*line).y(), starts[key].y(), 1e-6) << key;
    }
    EXPECT_EQ(node<MvLineNode>("flat")->offset(), flatOffset); // grows to the right
}

TEST_F(LineShapePanelTest, TheBoxesHoldTheirBounds)
{
    makeLabel({lineNode("l", 0, 60)});
    select({"l"});
    auto *panel = showPanel<LineView>();
    // The panel gives its bounds in millimetres: 3 points at 3 points per millimetre are 1, and
    // there is no upper bound.
    EXPECT_NEAR(panel->minSize().width(), 1, 1e-9); // 3 points
    EXPECT_TRUE(std::isinf(panel->maxSize().width()));
    auto *length = panel->findChild<EditNumberBox *>(QStringLiteral("shape_length"));
    ASSERT_TRUE(length);
    length->box()->lineEdit()->setFocus();
    length->box()->lineEdit()->selectAll();
    // 0.5 mm would be 1.5 points, below the least length, so the line ends up at 3 points.
    QTest::keyClicks(length->box()->lineEdit(), QStringLiteral("0.5"));
    QTest::keyClick(length->box()->lineEdit(), Qt::Key_Return);
    EXPECT_NEAR(PathEdits::lengthOf(*node<MvLineNode>("l")), 3, 1e-9);
    EXPECT_EQ(panel->title(), MvLineNode::defLabel());
}

TEST_F(LineShapePanelTest, TheCornerBoxFollowsTheLastShapeAndWritesEveryShape)
{
    makeLabel({shapeNode("rect", LvShapeNodeType::rectangle), shapeNode("circle", LvShapeNodeType::circular)});
    for (const bool rectangleLast : {false, true}) {
        // The z-order decides which is last: put the one wanted on top.
        controller->deselectAll();
        // Only the wanted node is selected while it is brought to the front. Both are then picked
        // in the same order in either pass, so the z-order alone makes the difference.
        controller->select(rectangleLast ? QStringLiteral("rect") : QStringLiteral("circle"));
        controller->bringToFront();
        select({"rect", "circle"});
        auto *panel = showPanel<ShapeView>();
        auto *group = dynamic_cast<EditRowGroup *>(panel->frame().rows().find(QStringLiteral("corner_fill")));
        ASSERT_TRUE(group);
        // The corner row is there when the last shape is a rectangle and missing when it is a
        // circle; the group around it exists in both cases.
        EXPECT_EQ(bool(group->rows().find(QStringLiteral("corner"))), rectangleLast);
        editor.reset();
    }
    // Both shapes are still selected from the last pass. The circle takes the rounding of 12 too,
    // although no corner row is offered while it is the last one.
    const auto shapes = PathEdits::Shapes::current(*controller);
    PathEdits::setRounded(shapes, 12);
    PathEdits::setFill(shapes, 1);
    EXPECT_EQ(node<MvShapeNode>("circle")->rounded, 12);
    EXPECT_TRUE(node<MvShapeNode>("circle")->fill);
    EXPECT_EQ(MvShapeAdapter::getDefLabel(LvShapeNodeType::oval), MvShapeAdapter::getDefLabel(LvShapeNodeType::circular));
}

TEST_F(LineShapePanelTest, VariableFieldsFollowEveryKeystrokeAndCommitOneStep)
{
    makeLabel({text("a", "A", MvTextNodeArgs{.varValue = QStringLiteral("1"), .variable = QStringLiteral("price")}),
               text("b", "B", MvTextNodeArgs{.varValue = QStringLiteral("1"), .variable = QStringLiteral("price")})});
    // The second link names a node the label does not have, so the panel must leave its field out.
    controller->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"), QStringList{"a", "b"}),
                                 std::make_shared<LvVariableLink>(QStringLiteral("gone"), QStringList{"deleted"})};
    auto *panel = showPanel<VariablesValueView>();
    EXPECT_FALSE(panel->findChild<EditTextFiled *>(QStringLiteral("gone")));
    auto *field = panel->findChild<EditTextFiled *>(QStringLiteral("price"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "1");
    field->lineEdit()->setFocus();
    QTest::keyClick(field->lineEdit(), Qt::Key_Return); // unchanged: nothing recorded
    EXPECT_FALSE(controller->nodesStack.canUndo());
    field->lineEdit()->selectAll();
    // Two keystrokes write "4" and then "42" to both linked nodes, yet the history holds one step.
    // Leaving the field afterwards must not add another.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("42"));
    EXPECT_EQ(node<MvTextNode>("a")->varValue(), "42");
    EXPECT_EQ(node<MvTextNode>("b")->varValue(), "42");
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);
    field->lineEdit()->clearFocus();
    EXPECT_EQ(undoSteps(), 1);
    // A node that still holds the placeholder text counts as having no value, so the field would
    // show nothing in its place.
    EXPECT_EQ(VariablesValueView::valueOf({text("n", "x", MvTextNodeArgs{.varValue = osTr(QStringLiteral("text_double_input"))})}), "");
}
