#include "edit_views_fixture.h"

#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/views/edit_views/edit_text_seting.h"
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"
#include "vevuzevido/views/edit_views/text_edits.h"
#include "vevuzevido/views/edit_views/text_view.h"

#include <QTest>

namespace {

// A number row alone in a window, reporting what it accepts.
struct BoxHarness {
    explicit BoxHarness(EditNumberBoxArgs args)
    {
        args.onChange = [this](FluentNumberBox::Value v) { changes.append(v); };
        row.configure(args);
        window.resize(300, 80);
        row.setParent(&window);
        window.show();
        row.box()->lineEdit()->setFocus();
    }
    QWidget window;
    EditNumberBox row;
    QList<FluentNumberBox::Value> changes;
};

EditNumberBox *spacingBox(TextView *panel, const char *key)
{
    auto *style = dynamic_cast<EditTextSeting *>(panel->frame().rows().find(QStringLiteral("style")));
    auto *group = dynamic_cast<EditRowGroup *>(style->frame().rows().find(QStringLiteral("spacing")));
    return dynamic_cast<EditNumberBox *>(group->rows().find(QString::fromLatin1(key)));
}

} // namespace

TEST(EditNumberBoxFilter, TypedTextIsFilteredAndAcceptedWithinLimits)
{
    struct Case {
        const char *typed;
        std::optional<double> minimum;
        std::optional<double> maximum;
        int precision;
        const char *shownWhileTyping;
        const char *shownAfterEnter;
        FluentNumberBox::Value applied;
    };
    const Case cases[] = {
        {"-", 0, std::nullopt, 1, "", "", std::nullopt},                 // no minus above a minimum of 0
        {"-5", std::nullopt, std::nullopt, 1, "-5", "-5.0", -5.0},       // a minus without a minimum
        {"0.25", std::nullopt, std::nullopt, 1, "0.2", "0.2", 0.2},      // the second decimal is refused
        {"00", std::nullopt, std::nullopt, 1, "0", "0.0", 0.0},          // no leading zeros
        {"150", std::nullopt, 100, 1, "150", "100.0", 100.0},            // limited on Enter
        {"150", std::nullopt, 100, 0, "150", "100", 100.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EditNumberBoxArgs args;
        args.minimum = c.minimum;
        args.maximum = c.maximum;
        args.precision = c.precision;
        BoxHarness harness(args);
        QTest::keyClicks(harness.row.box()->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(harness.row.box()->text(), QString::fromLatin1(c.shownWhileTyping));
        QTest::keyClick(harness.row.box()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(harness.row.box()->text(), QString::fromLatin1(c.shownAfterEnter));
        if (c.applied)
            EXPECT_EQ(harness.changes.value(harness.changes.size() - 1), c.applied);
        else
            EXPECT_TRUE(harness.changes.isEmpty() || !harness.changes.last());
    }
}

class ApplyModesTest : public EditViewsFixture {
protected:
    void SetUp() override
    {
        makeLabel({text("a", "one"), text("b", "two"), text("c", "three")});
    }
};

TEST_F(ApplyModesTest, AToggleRecordsOneStepAndDerivesFromTheTopMostNode)
{
    node<MvTextNode>("b")->bold = true;
    select({"a", "c", "b"}); // z-order makes "c" the top-most, whichever was picked last
    const auto selection = TextEdits::Selection::current(*controller);
    ASSERT_EQ(selection.infoNode()->key, "c");
    TextEdits::toggleStyle(selection, 0);
    for (const char *key : {"a", "b", "c"})
        EXPECT_TRUE(node<MvTextNode>(key)->bold) << key;
    TextEdits::toggleStyle(selection, 0);
    for (const char *key : {"a", "b", "c"})
        EXPECT_FALSE(node<MvTextNode>(key)->bold) << key;
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(ApplyModesTest, FiveArrowStepsShowLiveAndAreOneStepBeforeAndAfterLeavingTheBox)
{
    select({"a"});
    auto *panel = showPanel<TextView>();
    EditNumberBox *word = spacingBox(panel, "word");
    ASSERT_TRUE(word);
    word->box()->lineEdit()->setFocus();
    for (int step = 1; step <= 5; ++step) {
        QTest::keyClick(word->box()->lineEdit(), Qt::Key_Up);
        EXPECT_DOUBLE_EQ(node<MvTextNode>("a")->textStyleLetterSpacing, step / 10.0);
    }
    // Recorded already, so an edit that follows without leaving the box cannot take it along.
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);
    // The click on the canvas takes the focus away.
    word->box()->lineEdit()->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(word->box()->text(), "5.0");
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ApplyModesTest, AnEmptiedBoxLeftShowsTheNodesValueAndRecordsNothing)
{
    select({"a"});
    TextEdits::setLineSpacing(TextEdits::Selection::current(*controller), 3.0);
    controller->initNodesStack();
    auto *panel = showPanel<TextView>();
    EditNumberBox *line = spacingBox(panel, "line");
    line->box()->lineEdit()->setFocus();
    line->box()->lineEdit()->selectAll();
    QTest::keyClick(line->box()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(line->box()->text(), "");
    line->box()->lineEdit()->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(line->box()->text(), "3.0");
    EXPECT_DOUBLE_EQ(node<MvTextNode>("a")->textStyleHeight, 0.3);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ApplyModesTest, TheCurrentAlignmentOrSwatchCallsNothing)
{
    int alignCalls = 0;
    EditTextAlignment align;
    align.configure({NodeTextAlign::center, [&](NodeTextAlign) { ++alignCalls; }, true, false});
    EXPECT_EQ(align.offered().size(), 4);
    align.click(NodeTextAlign::center);
    EXPECT_EQ(alignCalls, 0);
    align.click(NodeTextAlign::right);
    EXPECT_EQ(alignCalls, 1);

    QList<QColor> picked;
    EditColor color;
    color.configure({QColor::fromRgba(EditColor::kRed), 0, [&](const QColor &c) { picked.append(c); }, false});
    color.clickSwatch(EditColor::kRed);
    EXPECT_TRUE(picked.isEmpty());
    color.clickSwatch(EditColor::kBlack);
    EXPECT_EQ(picked, QList<QColor>{QColor::fromRgba(EditColor::kBlack)});
    color.configure({QColor::fromRgba(EditColor::kBlack), 0, [&](const QColor &c) { picked.append(c); }, true});
    color.clickSwatch(EditColor::kRed); // a disabled bar does not react
    EXPECT_EQ(picked.size(), 1);
}

TEST_F(ApplyModesTest, ContentFieldLeftUnchangedRecordsNothingAndATypedChangeOneStep)
{
    select({"a"});
    auto *panel = showPanel<TextView>();
    auto *content = dynamic_cast<EditTextFiled *>(panel->frame().rows().find(QStringLiteral("content")));
    ASSERT_TRUE(content);
    content->textEdit()->setFocus();
    content->textEdit()->clearFocus();
    EXPECT_FALSE(controller->nodesStack.canUndo());
    content->textEdit()->setFocus();
    content->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(content->textEdit(), QStringLiteral("!"));
    EXPECT_EQ(node<MvTextNode>("a")->text(), "one!"); // shown at once, and its step recorded
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);
    content->textEdit()->clearFocus();
    EXPECT_EQ(content->text(), "one!");
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ApplyModesTest, VariableSettingsRunOnlyAfterTheMenuHasClosed)
{
    int settings = 0;
    EditVariableDropdown row;
    EditVariableDropdownArgs args;
    args.onVariableSettings = [&] { ++settings; };
    row.configure(controller.get(), args);
    row.pickVariableSettings();
    EXPECT_EQ(settings, 0);
    QApplication::processEvents();
    EXPECT_EQ(settings, 1);
}

TEST_F(ApplyModesTest, ACallbackAfterTheSelectionVanishedChangesNothing)
{
    select({"a"});
    auto *panel = showPanel<TextView>();
    EditNumberBox *word = spacingBox(panel, "word");
    word->box()->lineEdit()->setFocus();
    QTest::keyClicks(word->box()->lineEdit(), QStringLiteral("7"));
    const auto selection = TextEdits::Selection::current(*controller);
    select({});
    TextEdits::toggleStyle(selection, 0);
    word->box()->lineEdit()->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(node<MvTextNode>("a")->bold);
    EXPECT_DOUBLE_EQ(node<MvTextNode>("a")->textStyleLetterSpacing, 0);
    EXPECT_EQ(undoSteps(), 0);
}
