// The top bar: enabled states by selection, the geometry boxes' live and commit handlers, the file menu
// and what the default host leaves working.
#include "editor_frame_fixture.h"

#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "label_document/nodes/mv_shape_node.h"
#include "vevuzevido/views/tabs/top_tab_file_button.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <QLineEdit>
#include <QTest>
#include <QTransform>

namespace {

using Box = TopTabsGeometry::Box;

// The node's top-left corner as drawn, turned about the centre of its box.
QPointF turnedCorner(const InfiniteCanvasNode &node)
{
    const QRectF box = node.rect();
    // QTransform applies the last call first: the point is moved so that the centre becomes the
    // origin, then turned, then moved back. For a 60 by 30 box at (30, 30) and 90 degrees, the
    // centre is (60, 45) and the corner, (-30, -15) from it, turns to (15, -30), so the result is
    // (75, 15).
    QTransform turn;
    turn.translate(box.center().x(), box.center().y());
    turn.rotate(node.angle);
    turn.translate(-box.center().x(), -box.center().y());
    return turn.map(box.topLeft());
}

// The position and the fixed size of 60 by 30 are in points, 3 to the millimetre, so a shape is 20
// mm wide and 10 mm high.
std::shared_ptr<MvShapeNode> shape(const QString &key, QPointF at, double angle = 0)
{
    LabelNodeArgs args;
    args.key = key;
    args.offset = at;
    args.angle = angle;
    return std::make_shared<MvShapeNode>(ShapeNodeArgs{}, QSizeF(60, 30), args);
}

class TopTabsTest : public EditorFrameFixture {
protected:
    TopTabsView &bar() { return *frame->topBar(); }
    bool enabled(const char *key) { return !bar().button(QString::fromLatin1(key))->options().disabled; }
    // Clicks the button's centre and then runs the posted events, so the caller's next line can
    // already check the effect.
    void press(const char *key)
    {
        LabelButton *b = bar().button(QString::fromLatin1(key));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
    }
};

TEST_F(TopTabsTest, SelectionsEnableTheBoxesAndCommands)
{
    MvTextNodeArgs tiling;
    tiling.textAlign = NodeTextAlign::tiling;
    LvTableNodeArgs autoWidth;
    autoWidth.autoWidth = true;
    auto turnedTable = table(QStringLiteral("v"), autoWidth, {5, 60});
    turnedTable->angle = 90;
    makeLabel({text(QStringLiteral("t1")), text(QStringLiteral("t2"), {10, 40}), text(QStringLiteral("w1"), {10, 70}, tiling),
               text(QStringLiteral("w2"), {10, 90}, tiling), table(QStringLiteral("h"), autoWidth), turnedTable,
               shape(QStringLiteral("s"), {5, 5})});
    showFrame();
    struct Case {
        QStringList keys;
        bool x, y, width, height, angle, cut;
    };
    // A box is enabled as soon as one selected node allows it. Tiling texts allow no width, but
    // with t1 added the width box comes on. Of position and size, the auto-width table h allows
    // only y, and v, turned by 90 degrees, only x; together they enable both. Height is off for
    // texts and tables and comes on with the shape s. Angle and the edit commands just need a
    // selection.
    const Case cases[] = {
        {{}, false, false, false, false, false, false},
        {{"t1", "t2"}, true, true, true, false, true, true},
        {{"w1", "w2"}, true, true, false, false, true, true},
        {{"w1", "t1"}, true, true, true, false, true, true},
        {{"h"}, false, true, false, false, true, true},
        {{"v"}, true, false, false, false, true, true},
        {{"h", "v"}, true, true, false, false, true, true},
        {{"s", "t1"}, true, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(',').toStdString());
        select(c.keys);
        EXPECT_EQ(bar().box(Box::x)->args().enabled, c.x);
        EXPECT_EQ(bar().box(Box::y)->args().enabled, c.y);
        EXPECT_EQ(bar().box(Box::width)->args().enabled, c.width);
        EXPECT_EQ(bar().box(Box::height)->args().enabled, c.height);
        EXPECT_EQ(bar().box(Box::angle)->args().enabled, c.angle);
        EXPECT_EQ(enabled("tbar_cut"), c.cut);
        EXPECT_EQ(enabled("tbar_delete"), c.cut);
    }
    // Selecting records no undo step and nothing has been copied, so after all the selections
    // undo, redo and paste are still off.
    select({});
    EXPECT_EQ(bar().box(Box::x)->args().value, 0.0);
    EXPECT_FALSE(enabled("tbar_undo"));
    EXPECT_FALSE(enabled("tbar_redo"));
    EXPECT_FALSE(enabled("tbar_paste"));
    EXPECT_TRUE(enabled("tbar_new"));
}

TEST_F(TopTabsTest, WidthKeepsTheTurnedCornerAndTheRatio)
{
    LabelNodeArgs keep;
    keep.key = QStringLiteral("k");
    keep.offset = QPointF(30, 90);
    keep.ratioBox = true;
    makeLabel({shape(QStringLiteral("r"), {30, 30}, 30), std::make_shared<MvImageNode>(ImageNodeArgs{}, QSizeF(60, 30), keep),
               text(QStringLiteral("t"), {10, 150})});
    select({QStringLiteral("r")});
    const QPointF corner = turnedCorner(*node<MvShapeNode>(QStringLiteral("r")));
    // The box grows from 60 to 90 points about a new centre, so the offset has to move too. With
    // the height still 30, it goes from (30, 30) to about (27.99, 37.5), which leaves the turned
    // corner at about (41.52, 17.01).
    TopTabsGeometry::change(*controller, Box::width, 30); // 30 mm = 90 points
    EXPECT_DOUBLE_EQ(node<MvShapeNode>(QStringLiteral("r"))->realSize().width(), 90);
    const QPointF after = turnedCorner(*node<MvShapeNode>(QStringLiteral("r")));
    EXPECT_NEAR(after.x(), corner.x(), 1e-6);
    EXPECT_NEAR(after.y(), corner.y(), 1e-6);

    select({QStringLiteral("k")});
    // 40 mm are 120 points, twice the old width. ratioBox makes the height follow from 30 to 60,
    // and without a turn the offset itself is the corner and stays.
    TopTabsGeometry::change(*controller, Box::width, 40);
    EXPECT_EQ(node<MvImageNode>(QStringLiteral("k"))->realSize(), QSizeF(120, 60));
    EXPECT_EQ(node<MvImageNode>(QStringLiteral("k"))->offset(), QPointF(30, 90));

    select({QStringLiteral("t")});
    const QSizeF text = node<MvTextNode>(QStringLiteral("t"))->realSize();
    // A text's height is not set by hand: the call goes through and leaves the size as it was.
    TopTabsGeometry::change(*controller, Box::height, 40);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->realSize(), text);
    // Leaving shows the size the node really has.
    EXPECT_EQ(TopTabsGeometry::commit(*controller, Box::height, 40),
              MvEditorUnits::ptToType(*controller, text.height()));
}

TEST_F(TopTabsTest, TypedXMovesEveryNodeLockedOnesTooAndLeavingRecordsOneStep)
{
    auto locked = shape(QStringLiteral("l"), {40, 60});
    locked->lock = true;
    makeLabel({shape(QStringLiteral("a"), {5, 5}), locked});
    showFrame();
    // Focus events need an active window, and the end of the test depends on the entry losing its
    // focus.
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    select({QStringLiteral("a"), QStringLiteral("l")});
    QLineEdit *entry = bar().box(Box::x)->box()->lineEdit();
    for (const char *typed : {"7", "12"}) {
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(typed));
        QTest::keyClick(entry, Qt::Key_Return);
    }
    // 12 mm are 36 points. The value is a position for each node, not a shift: the nodes start at
    // 5 and 40 and end on the same x, the locked one included, while y stays.
    EXPECT_DOUBLE_EQ(node<MvShapeNode>(QStringLiteral("a"))->offset().x(), 36);
    EXPECT_DOUBLE_EQ(node<MvShapeNode>(QStringLiteral("l"))->offset().x(), 36);
    EXPECT_DOUBLE_EQ(node<MvShapeNode>(QStringLiteral("l"))->offset().y(), 60);
    // Both values were entered in one stay in the box, so 7 and 12 together make a single undo
    // step.
    entry->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(undoSteps(), 1);
}

// "30,5" and "30.5" are the same number whatever the editor's language: a comma is a decimal mark too, and
// never drops out from between the digits (it made 305 mm of 30,5).
TEST_F(TopTabsTest, DecimalMarkCommaOrPointGivesTheSameMillimetresInEveryLanguage)
{
    for (const char *locale : {"en_US", "de_DE", "ru_RU"}) {
        for (const char *typed : {"30,5", "30.5"}) {
            // The locale is given when the controller is built, so each pass builds its own
            // instead of using makeLabel.
            MivoraControllerArgs args;
            args.size = {100, 80};
            args.locale = QLocale(QString::fromLatin1(locale));
            controller = std::make_unique<CountedController>(args);
            // Drops deferred actions, so nothing runs later against a controller that the next
            // pass has replaced.
            controller->setDeferrer([](int, std::function<void()>) {});
            controller->addAll({shape(QStringLiteral("a"), {5, 5})}, false);
            controller->initNodesStack();
            showFrame();
            frame->activateWindow();
            QApplication::setActiveWindow(frame.get());
            select({QStringLiteral("a")});
            for (const Box box : {Box::x, Box::width, Box::height}) {
                QLineEdit *entry = bar().box(box)->box()->lineEdit();
                entry->setFocus();
                entry->selectAll();
                QTest::keyClicks(entry, QString::fromLatin1(typed));
                EXPECT_TRUE(bar().box(box)->box()->notice().isEmpty()) << locale << " " << typed;
                QTest::keyClick(entry, Qt::Key_Return);
                EXPECT_EQ(entry->text(), QStringLiteral("30.5")) << locale << " " << typed;
            }
            const auto a = node<MvShapeNode>(QStringLiteral("a"));
            const std::string name = std::string(locale) + " " + typed;
            // The nodes store points, so 30.5 mm are 91.5 there and are converted back for the
            // comparison.
            EXPECT_DOUBLE_EQ(MvEditorUnits::ptToType(*controller, a->offset().x()), 30.5) << name;
            EXPECT_DOUBLE_EQ(MvEditorUnits::ptToType(*controller, a->realSize().width()), 30.5) << name;
            EXPECT_DOUBLE_EQ(MvEditorUnits::ptToType(*controller, a->realSize().height()), 30.5) << name;
            // The frame goes before the next pass assigns a new controller, which destroys the one
            // the frame was given.
            frame.reset();
        }
    }
}

TEST_F(TopTabsTest, AnEmptiedXRestoresAndAngleStaysInItsRange)
{
    makeLabel({shape(QStringLiteral("a"), {15, 5})});
    select({QStringLiteral("a")});
    // Without a value, commit hands back what the node has: 15 points are 5 mm, and the shape is
    // not turned.
    EXPECT_EQ(TopTabsGeometry::commit(*controller, Box::x, std::nullopt), 5.0);
    EXPECT_EQ(TopTabsGeometry::commit(*controller, Box::angle, std::nullopt), 0.0);
    const TopTabsGeometry::Limits angle = TopTabsGeometry::limits(*controller, Box::angle);
    EXPECT_EQ(angle.minimum, 0.0);
    EXPECT_EQ(angle.maximum, 360.0);
    TopTabsGeometry::change(*controller, Box::angle, 45);
    EXPECT_DOUBLE_EQ(node<MvShapeNode>(QStringLiteral("a"))->angle, 45);
}

TEST_F(TopTabsTest, FileMenuHasRecentEntriesOnlyWhenThereAreSome)
{
    makeLabel({});
    // Flattens a menu for comparison: a plain item gives its text, a submenu its text with an
    // arrow mark behind it, and any other row, here the separators, a dash.
    const auto texts = [](const FluentMenuRows &rows) {
        QStringList list;
        for (const FluentMenuRow &row : rows) {
            if (auto item = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(row))
                list << item->text;
            else if (auto sub = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(row))
                list << sub->text + QStringLiteral(">");
            else
                list << QStringLiteral("-");
        }
        return list;
    };
    EXPECT_EQ(texts(TopTabFileButton::items(*controller, {}, nullptr)).join('|'),
              QStringLiteral("New|Open|Save|Save as>|-|Print|-|Label settings|Options|-|Exit"));
    // Two recent names add one submenu after Save as, at index 4; with an empty list the row is
    // left out altogether, not shown empty.
    const FluentMenuRows rows = TopTabFileButton::items(*controller, {QStringLiteral("Shelf"), QStringLiteral("Box")}, nullptr);
    EXPECT_EQ(texts(rows).join('|'),
              QStringLiteral("New|Open|Save|Save as>|Local template>|-|Print|-|Label settings|Options|-|Exit"));
    const auto recent = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(rows[4]);
    EXPECT_EQ(texts(recent->items()).join('|'), QStringLiteral("Shelf|Box"));
    const auto saveAs = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(rows[3]);
    EXPECT_EQ(saveAs->items().size(), 5);
}

TEST_F(TopTabsTest, DefaultHostLeavesTheEditingCommandsWorking)
{
    makeLabel({shape(QStringLiteral("a"), {5, 5})});
    // The paste records its undo step deferred; here it is recorded at once.
    controller->setDeferrer([](int, std::function<void()> action) { action(); });
    showFrame();
    // The snapshot is the check for the six commands pressed below: with the default host none of
    // them may alter the document.
    const QString before = controller->snapshotText();
    for (const char *key : {"tbar_new", "tbar_open", "tbar_save", "tbar_print", "tbar_label_set", "tbar_data_source"})
        press(key);
    EXPECT_EQ(controller->snapshotText(), before);

    // Each step sets up the next: copying enables paste, pasting makes two nodes and an undo step,
    // undoing leaves one node, and that one is then deleted.
    select({QStringLiteral("a")});
    press("tbar_copy");
    EXPECT_TRUE(enabled("tbar_paste"));
    press("tbar_paste");
    EXPECT_EQ(controller->nodes.size(), 2);
    EXPECT_TRUE(enabled("tbar_undo"));
    press("tbar_undo");
    EXPECT_EQ(controller->nodes.size(), 1);
    // The key is read from the controller again and the node selected anew, so that the delete has
    // a target after the undo.
    select({controller->nodes.first()->key});
    press("tbar_delete");
    EXPECT_TRUE(controller->nodes.isEmpty());

    // A quarter turn swaps the sides: 60 by 30 mm are 180 by 90 points, and the canvas becomes 90
    // by 180.
    controller->updateTemplate(MivoraTemplateUpdate{.size = QSizeF(60, 30)});
    press("tbar_label_rotate");
    EXPECT_EQ(controller->quarterTurns, 1);
    EXPECT_EQ(controller->canvasSize, QSizeF(90, 180));
}


TEST_F(TopTabsTest, EveryCommandShowsWithoutScrollingAtTheSmallestWindowInTheWidestLanguages)
{
    const char *keys[] = {"tbar_new",   "tbar_open",   "tbar_save",      "tbar_print",        "tbar_undo",
                          "tbar_redo",  "tbar_cut",    "tbar_copy",      "tbar_paste",        "tbar_delete",
                          "tbar_label_set", "tbar_label_rotate", "tbar_var", "tbar_data_source"};
    // Replaces the controller, so a frame on the old one has to be gone before this is called.
    const auto emptyLabel = [this](const QLocale &locale) {
        MivoraControllerArgs args;
        args.size = {50, 30};
        args.locale = locale;
        controller = std::make_unique<CountedController>(args);
        controller->setDeferrer([](int, std::function<void()>) {});
        controller->initNodesStack();
    };
    for (const char *locale : {"en_US", "de_DE", "ja_JP", "ru_RU"}) {
        emptyLabel(QLocale(QString::fromLatin1(locale)));
        showFrame();
        auto *strip = bar().findChild<ScrollTabBar *>();
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(strip->isEndArrowShown()) << locale;
        for (const char *key : keys) {
            LabelButton *button = bar().button(QString::fromLatin1(key));
            // A button's own position is relative to its parent, so its corner is mapped to the
            // bar before the two rectangles are compared.
            const QRect place(button->mapTo(&bar(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(bar().rect().contains(place)) << locale << " " << key;
            // Without its caption a button still names itself.
            EXPECT_TRUE(button->options().tooltip.contains(osTr(QString::fromLatin1(key)))) << locale << " " << key;
        }
        frame.reset();
    }
    // With room enough the captions come back.
    emptyLabel(QLocale(QLocale::English, QLocale::UnitedStates));
    showFrame().resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(bar().button(QStringLiteral("tbar_data_source"))->options().text, osTr(QStringLiteral("tbar_data_source")));
    EXPECT_FALSE(bar().findChild<ScrollTabBar *>()->isEndArrowShown());
}

// A language switched while the editor shows lays the bar out at once for the new captions: every command
// on screen and the captions as a resize would set them, without waiting for one.
TEST_F(TopTabsTest, ALiveLanguageSwitchLaysTheBarOutAtOnce)
{
    const struct {
        const char *from;
        const char *to;
    } switches[] = {{"ru_RU", "ja_JP"}, {"ja_JP", "de_DE"}, {"de_DE", "en_US"}, {"en_US", "ru_RU"}};
    for (const auto &s : switches) {
        const std::string what = std::string(s.from) + " to " + s.to;
        MivoraControllerArgs args;
        args.size = {50, 30};
        args.locale = QLocale(QString::fromLatin1(s.from));
        controller = std::make_unique<CountedController>(args);
        controller->setDeferrer([](int, std::function<void()>) {});
        controller->initNodesStack();
        showFrame();
        // The controller's locale changes first, so that the new language is in place when the
        // event makes the bar lay itself out.
        controller->setLocale(QLocale(QString::fromLatin1(s.to)));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(frame.get(), &change);
        QApplication::processEvents();
        // A missing caption is turned into an empty string, so a caption shown before the resize
        // and dropped after it makes the lists differ.
        const auto captions = [this] {
            QStringList shown;
            for (const char *key : {"tbar_new", "tbar_label_rotate", "tbar_data_source"})
                shown << bar().button(QString::fromLatin1(key))->options().text.value_or(QString());
            return shown;
        };
        // Taken before any resize, so it holds what the language switch alone has set.
        const QStringList switched = captions();
        auto *strip = bar().findChild<ScrollTabBar *>();
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(strip->isEndArrowShown()) << what;
        LabelButton *last = bar().button(QStringLiteral("tbar_data_source"));
        EXPECT_TRUE(bar().rect().contains(QRect(last->mapTo(&bar(), QPoint(0, 0)), last->size()))) << what;
        // What a resize to the same width decides.
        frame->resize(kFrameSize + QSize(1, 0));
        // Qt sends no resize event for an unchanged size, which is why the frame was made one
        // pixel wider before it is set back.
        frame->resize(kFrameSize);
        QApplication::processEvents();
        EXPECT_EQ(switched, captions()) << what;
        frame.reset();
    }
}

} // namespace
