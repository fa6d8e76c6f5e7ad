/*
 * Checks the edits behind the text panel and what the panel shows for them: style, variable
 * binding, font, width ratio, position of rotated nodes and the words the editor writes itself. A
 * test selects nodes by key, passes the selection read from the controller to an edit function,
 * then compares the nodes and, where it opens one, the panel. The last tests switch the language
 * of one or several labels. They share the string table with other tests, so they put the earlier
 * locale back at the end.
 */
#include "edit_views_fixture.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_seting.h"
#include "vevuzevido/views/edit_views/text_edits.h"
#include "vevuzevido/views/edit_views/text_view.h"
#include "label_document/nodes/mv_line_node.h"

#include <QTest>
#include <QTransform>

namespace {

// Where the node's top-left corner lies on the canvas once the node is turned about its centre.
QPointF rotatedTopLeft(const LvTextNode &node)
{
    // Uses the size the node really takes up, so the corner moves with font size and scaling even
    // if the offset stays.
    const QSizeF size = node.realSize();
    const QPointF centre = node.offset() + QPointF(size.width() / 2, size.height() / 2);
    QTransform turn;
    turn.rotate(node.angle);
    // With offset (0, 0), size 20 x 10 and 90 degrees, the centre is (10, 5), the corner vector
    // (-10, -5) turns into (5, -10), and the corner lies at (15, -5).
    return centre + turn.map(QPointF(-size.width() / 2, -size.height() / 2));
}

// Rows are nested: the panel holds a row named "style", and that row has a frame with rows of its
// own. Gives null if either row is absent or is of another type than the caller asked for.
template <class T>
T *styleRow(TextView *panel, const char *key)
{
    auto *style = dynamic_cast<EditTextSeting *>(panel->frame().rows().find(QStringLiteral("style")));
    return style ? dynamic_cast<T *>(style->frame().rows().find(QString::fromLatin1(key))) : nullptr;
}

} // namespace

// Starts each test with three texts and two variables that no node uses yet. The selection is read
// from the controller on each call, so select() has to come before it.
class TextPanelTest : public EditViewsFixture {
protected:
    void SetUp() override
    {
        makeLabel({text("a", "first"), text("b", "second"), text("c", "third")});
        // Set after makeLabel, which provides the controller these variables belong to.
        controller->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price")),
                                     std::make_shared<LvVariableLink>(QStringLiteral("size"))};
    }
    TextEdits::Selection selection() { return TextEdits::Selection::current(*controller); }
};

TEST_F(TextPanelTest, ThreeNodesShowTheTopMostsValuesAndAllFollowAStyleChange)
{
    // Only the first and the last node get a spacing of their own, so the later edit has to bring
    // three different starting values to one.
    node<MvTextNode>("a")->textStyleLetterSpacing = 0.5;
    node<MvTextNode>("c")->textStyleLetterSpacing = 1.5;
    select({"c", "a", "b"});
    auto *panel = showPanel<TextView>();
    // "c" heads the panel because it is the last text of the label, on top of the others; the
    // order in which the keys were selected plays no part for "a" and "b".
    EXPECT_EQ(panel->title(), "c");
    auto *ratio = styleRow<EditNumberBox>(panel, "ratio_w");
    ASSERT_TRUE(ratio);
    // The scale is stored as a factor and shown in percent with one decimal, so 1 reads "100.0".
    EXPECT_EQ(ratio->box()->text(), "100.0");
    // Spacing is given in tenths: 25 is stored as 2.5.
    TextEdits::setLetterSpacing(selection(), 25);
    for (const char *key : {"a", "b", "c"})
        EXPECT_DOUBLE_EQ(node<MvTextNode>(key)->textStyleLetterSpacing, 2.5) << key;
    TextEdits::toggleStyle(selection(), 2);
    TextEdits::toggleStyle(selection(), 3); // strike-through replaces the underline
    for (const char *key : {"a", "b", "c"})
        EXPECT_EQ(node<MvTextNode>(key)->decoration, NodeTextDecoration::through) << key;
    TextEdits::setColor(selection(), QColor::fromRgba(0xFFFF0000));
    // A colour change carries the reverse background and the decoration line along, so that
    // neither keeps the old colour.
    EXPECT_EQ(node<MvTextNode>("b")->reverseBackgroundColor, QColor::fromRgba(0xFFFF0000));
    EXPECT_EQ(node<MvTextNode>("b")->decorationColor, QColor::fromRgba(0xFFFF0000));
}

TEST_F(TextPanelTest, BindingKeepsTheFixedTextAsValueAndFixedContentTurnsItBack)
{
    select({"a", "b"});
    // Binding does not empty the node: its fixed text becomes the variable's first value, so the
    // label looks the same as before.
    TextEdits::bindVariable(selection(), QStringLiteral("price"));
    for (const char *key : {"a", "b"}) {
        EXPECT_EQ(node<MvTextNode>(key)->variable(), "price") << key;
        EXPECT_EQ(node<MvTextNode>(key)->realText(), node<MvTextNode>(key)->text()) << key;
    }
    // The variable keeps the keys of its nodes, and this list has to change together with the
    // nodes' own binding.
    EXPECT_EQ(controller->getVariableLink(QStringLiteral("price"))->ids, (QStringList{"a", "b"}));

    TextEdits::editContent(selection(), QStringLiteral("9.99"));
    // While a node is bound, edited content goes into the variable's value and the fixed text
    // stays behind it untouched.
    EXPECT_EQ(node<MvTextNode>("a")->varValue(), "9.99");
    EXPECT_EQ(node<MvTextNode>("a")->text(), "first");

    // Another variable: the node's own text is its value again.
    TextEdits::bindVariable(selection(), QStringLiteral("size"));
    EXPECT_EQ(node<MvTextNode>("a")->variable(), "size");
    EXPECT_EQ(node<MvTextNode>("a")->varValue(), "first");
    // Changing to another variable also takes the nodes off the old one's list.
    EXPECT_TRUE(controller->getVariableLink(QStringLiteral("price"))->ids.isEmpty());

    TextEdits::editContent(selection(), QStringLiteral("XL"));
    // Switched on only so that the check below can see fixedContent switch it off again.
    TextEdits::setVariableVisible(selection(), true);
    TextEdits::fixedContent(selection());
    EXPECT_FALSE(node<MvTextNode>("a")->isLinkVariable());
    EXPECT_FALSE(node<MvTextNode>("a")->variableVisible());
    // The current value, not the text from before the binding, becomes the fixed text. The
    // unselected third node keeps its own.
    EXPECT_EQ(node<MvTextNode>("a")->text(), "XL");
    EXPECT_EQ(node<MvTextNode>("c")->text(), "third");

    // A new variable from the settings dialog is made for the nodes.
    TextEdits::bindVariable(selection(), QStringLiteral("weight"), true);
    // No variable of this name was set up; the last argument of the call above lets it be created,
    // already listing both nodes.
    EXPECT_EQ(controller->getVariableLink(QStringLiteral("weight"))->ids, (QStringList{"a", "b"}));
}

TEST_F(TextPanelTest, TheCurrentFontChosenAgainResetsToTheDefaultFont)
{
    auto font = std::make_shared<LabelTextFontListItem>(QStringLiteral("Serif Pro"), QStringLiteral("Serif Pro"),
                                                        std::nullopt, std::nullopt, std::nullopt, true);
    select({"a", "b"});
    TextEdits::chooseFont(selection(), font);
    EXPECT_EQ(node<MvTextNode>("a")->lvFontFamily->fontFamily, "Serif Pro");
    // The same item a second time works as a toggle: the family is cleared, and a node without one
    // uses the default font.
    TextEdits::chooseFont(selection(), font);
    EXPECT_FALSE(node<MvTextNode>("a")->lvFontFamily);
    EXPECT_FALSE(node<MvTextNode>("b")->lvFontFamily);
}

TEST_F(TextPanelTest, RatioBoxTakesPercentWithinItsMinimum)
{
    select({"a"});
    auto *panel = showPanel<TextView>();
    auto *ratio = styleRow<EditNumberBox>(panel, "ratio_w");
    // 250 percent is stored as 2.5. An entry of 0.5 is below the minimum, so it is raised to 1
    // percent, stored as 0.01, and the box shows the raised value.
    struct Case {
        const char *typed;
        double ratio;
        const char *shown;
    } cases[] = {{"250", 2.5, "250.0"}, {"0.5", 0.01, "1.0"}};
    for (const Case &c : cases) {
        ratio->box()->lineEdit()->setFocus();
        // Selects the old number so that the typed one replaces it; Return then commits the entry.
        ratio->box()->lineEdit()->selectAll();
        QTest::keyClicks(ratio->box()->lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(ratio->box()->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(node<MvTextNode>("a")->transformScaleX, c.ratio) << c.typed;
        EXPECT_EQ(ratio->box()->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // 123.456 percent is rounded to two decimals.
    EXPECT_EQ(TextEdits::ratioPercent(1.23456), 123.46);
}

TEST_F(TextPanelTest, ARotatedNodeKeepsItsTurnedCornerAndALockedOneItsOffset)
{
    node<MvTextNode>("a")->angle = 90;
    node<MvTextNode>("b")->angle = 90;
    node<MvTextNode>("b")->lock = true;
    select({"a", "b"});
    // Taken before the edits, because a new size moves the centre. A 20 x 10 node at (0, 0) turned
    // by 90 degrees has its corner at (15, -5); grown to 30 x 10 it needs the offset (-5, 5) to
    // keep it there.
    const QPointF corner = rotatedTopLeft(*node<MvTextNode>("a"));
    const QPointF lockedOffset = node<MvTextNode>("b")->offset();
    const QSizeF before = node<MvTextNode>("a")->realSize();
    TextEdits::setFontSize(selection(), 30);
    // Makes sure the size did change, since otherwise the corner would stay put without any
    // correction.
    EXPECT_NE(node<MvTextNode>("a")->realSize(), before);
    const QPointF after = rotatedTopLeft(*node<MvTextNode>("a"));
    // Turning goes through sines and cosines, so the corner is compared with a small tolerance.
    EXPECT_NEAR(after.x(), corner.x(), 1e-6);
    EXPECT_NEAR(after.y(), corner.y(), 1e-6);
    EXPECT_EQ(node<MvTextNode>("b")->offset(), lockedOffset);

    // Compared with the same first corner, so a drift would add up over both edits. The locked
    // node must keep its plain offset through both.
    TextEdits::setRatio(selection(), TextEdits::Axis::height, 200);
    const QPointF scaled = rotatedTopLeft(*node<MvTextNode>("a"));
    EXPECT_NEAR(scaled.x(), corner.x(), 1e-6);
    EXPECT_NEAR(scaled.y(), corner.y(), 1e-6);
    EXPECT_EQ(node<MvTextNode>("b")->offset(), lockedOffset);
}

TEST_F(TextPanelTest, ANewNodeShowsAnEmptyContentField)
{
    // The node is not added to the label; its text is the editor's own prompt in the current
    // language, which the content field must show as empty.
    auto fresh = text("n", osTr(QStringLiteral("text_double_input")));
    EXPECT_EQ(TextEdits::contentText(fresh.get()), "");
    EXPECT_EQ(TextEdits::contentText(node<MvTextNode>("a").get()), "first");
}

// A language switched while the label is open turns what the editor itself wrote (a new text's content, the
// names it gave) into the new language, so that a new text's content field stays empty and its panel is
// headed in the new language; the user's own names and texts stay.
TEST_F(TextPanelTest, ALanguageSwitchTurnsTheEditorsOwnWordsAndKeepsTheUsers)
{
    makeLabel({});
    const QLocale before = controller->locale();
    // The nodes below carry Japanese words, so the label has to be in Japanese before the switch
    // to German can recognise them.
    controller->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The first node has default name and prompt, and both change. The second shows that a number
    // after the default name is kept, and that the default name used as content is the user's
    // text. The third name only begins with the default word, and something other than a number
    // follows, so it stays.
    const struct {
        const char *key;
        const char *name;
        const char *content;
        const char *nameAfter;
        const char *contentAfter;
    } cases[] = {
        {"fresh", "テキスト", "テキストボックスをダブルクリックして編集", "Text",
         "Zum Bearbeiten auf das Textfeld doppelklicken"},
        {"second", "テキスト2", "テキスト", "Text2", "テキスト"},
        {"own", "テキスト箱", "お茶", "テキスト箱", "お茶"},
    };
    for (const auto &c : cases)
        controller->add(std::make_shared<MvTextNode>(QString::fromUtf8(c.key), QString::fromUtf8(c.name),
                                                     QPointF(10, 10), QString::fromUtf8(c.content), 12, 0),
                        false);
    LineNodeArgs line;
    controller->add(std::make_shared<MvLineNode>(line, LabelNodeArgs{.key = QStringLiteral("line"),
                                                                     .label = QStringLiteral("図形-線")}),
                    false);
    select({"fresh"});
    auto *panel = showPanel<TextView>();
    EXPECT_EQ(panel->title(), "テキスト");
    controller->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Lets anything the switch has queued run before the nodes and the open panel are read.
    QApplication::processEvents();
    for (const auto &c : cases) {
        EXPECT_EQ(node<MvTextNode>(QString::fromUtf8(c.key))->label, QString::fromUtf8(c.nameAfter)) << c.key;
        EXPECT_EQ(node<MvTextNode>(QString::fromUtf8(c.key))->text(), QString::fromUtf8(c.contentAfter)) << c.key;
    }
    EXPECT_EQ(node<MvLineNode>(QStringLiteral("line"))->label, "Form-Linie");
    EXPECT_EQ(panel->title(), "Text");
    // The prompt is now German and must still be recognised as the editor's own.
    EXPECT_EQ(TextEdits::contentText(node<MvTextNode>(QStringLiteral("fresh")).get()), "");
    controller->setLocale(before);
}

// Every open label shares the one string table: the words of the old language are taken once, before the
// first label switches it, so the second label's default words are still known as the editor's own.
TEST_F(TextPanelTest, LiveLanguageSwitchRenamesTheDefaultWordsOfEveryOpenLabel)
{
    const QLocale before = QLocale(QLocale::English, QLocale::UnitedStates);
    // Holds the finished labels open together; moving the controller out leaves the fixture free
    // for the next one from makeLabel.
    std::vector<std::unique_ptr<MivoraController>> labels;
    for (int tab = 0; tab < 2; ++tab) {
        makeLabel({});
        controller->setLocale(before);
        controller->add(std::make_shared<MvTextNode>(QStringLiteral("fresh"), QStringLiteral("Text1"), QPointF(10, 10),
                                                     osTr(QStringLiteral("text_double_input")), 12, 0),
                        false);
        // Its content equals the default name but is not a name, so it must survive the switch as
        // the user's text.
        controller->add(std::make_shared<MvTextNode>(QStringLiteral("own"), QStringLiteral("Price"), QPointF(10, 10),
                                                     QStringLiteral("Text"), 12, 0),
                        false);
        LineNodeArgs line;
        controller->add(std::make_shared<MvLineNode>(line, LabelNodeArgs{.key = QStringLiteral("line"),
                                                                         .label = QStringLiteral("Shape-Line2")}),
                        false);
        labels.push_back(std::move(controller));
    }
    // Taken before the loop because the first setLocale already turns the shared table German;
    // words read after that would no longer match the second label.
    const LabelCanvasController::EditorWords english = LabelCanvasController::EditorWords::current();
    for (const auto &label : labels)
        label->setLocale(QLocale(QLocale::German, QLocale::Germany), english);
    // A loop of its own, so each label is checked after all of them have switched.
    for (size_t tab = 0; tab < labels.size(); ++tab) {
        const auto fresh = std::dynamic_pointer_cast<MvTextNode>(labels[tab]->getNode(QStringLiteral("fresh")));
        const auto own = std::dynamic_pointer_cast<MvTextNode>(labels[tab]->getNode(QStringLiteral("own")));
        EXPECT_EQ(fresh->label, "Text1") << "tab " << tab; // "Text" is German too
        EXPECT_EQ(fresh->text(), "Zum Bearbeiten auf das Textfeld doppelklicken") << "tab " << tab;
        EXPECT_EQ(own->label, "Price") << "tab " << tab;
        EXPECT_EQ(own->text(), "Text") << "tab " << tab;
        EXPECT_EQ(std::dynamic_pointer_cast<MvLineNode>(labels[tab]->getNode(QStringLiteral("line")))->label, "Form-Linie2")
            << "tab " << tab;
    }
    // The fixture's controller was moved away, so one of the labels resets the shared language.
    labels.front()->setLocale(before);
}
