/*
 * Drives the two variable dialogs with real key presses and clicks: the list that renames, removes
 * and reorders a label's variables, and the small one that asks for a single new name. The list
 * dialog works on copies of the controller's links and answers through a future, so the controller
 * changes only when the caller applies a confirmed answer. Refusals arrive as toasts collected in
 * a list, and questions appear as alerts on top of the dialog. The helpers therefore look at the
 * overlay manager's top view to find whatever is being asked.
 */
#include "../design/overlay_fixture.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/label_variable_settings.h"
#include "vevuzevido/views/variable/label_variable_sing_settings.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/variable/variable_list_item.h"
#include "vevuzevido/views/widgets/label_alert_dialog.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_dialog_base_widget.h"
#include "vevuzevido/views/widgets/label_dialog_bottom_bar.h"
#include "vevuzevido/views/widgets/label_dialog_title_bar.h"

#include <QLabel>
#include <QLineEdit>

// Keeps the editor's messages in a list instead of showing them.
class VariableDialogToasts : public MivoraHost {
public:
    // Stores a reference to the fixture's list, so messages can be read there while the
    // controller's config owns this object.
    explicit VariableDialogToasts(QStringList &toasts) : toasts_(toasts) {}
    void showToast(QWidget *, const QString &text) override { toasts_.append(text); }

private:
    QStringList &toasts_;
};

class VariableDialogTest : public OverlayFixture {
protected:
    // The base set-up has to run first because it provides the host. The host is made the active
    // window since keyboard focus, which the typing tests depend on, needs one. The controller
    // then gets a config whose messages land in toasts.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        QApplication::setActiveWindow(host.get());
        controller.config = std::make_shared<MivoraConfig>(std::make_shared<VariableDialogToasts>(toasts));
    }

    // Returns the same shared link that the controller holds, so a test can later check whether
    // that object was replaced or altered. The ids name the nodes bound to the variable.
    LvVariableLinkPtr addLink(const QString &name, const QStringList &ids = {})
    {
        controller.variableLinks.append(std::make_shared<LvVariableLink>(name, ids));
        return controller.variableLinks.last();
    }
    QStringList names(const LvVariableLinks &links) const
    {
        QStringList result;
        for (const auto &link : links)
            result.append(link->variable);
        return result;
    }

    // The answer is kept in the fixture, so a test can see whether the dialog is still waiting.
    // The result is null if the top view is not the list dialog; tests check this before going on.
    LabelVariableSettings *openList()
    {
        listAnswer = LabelVariableSettings::show(host.get(), controller);
        settle();
        return dynamic_cast<LabelVariableSettings *>(overlays().topView());
    }
    // The alert asking over the dialog, if one is open.
    LabelDialogBaseWidget *alert() const
    {
        return dynamic_cast<LabelDialogBaseWidget *>(OverlayManager::instance().topView());
    }
    // Meant to be called with an alert open: neither the alert nor the type of its content is
    // checked here.
    QString alertText() const { return static_cast<QLabel *>(alert()->content())->text(); }
    void answerAlert(bool confirm)
    {
        // Returns from this helper alone when no alert is open; the test itself carries on.
        ASSERT_TRUE(alert());
        click(confirm ? alert()->bottomBar()->confirmButton() : alert()->bottomBar()->cancelButton());
    }
    // Types a new name into a field and leaves it, as Enter does.
    void rename(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        // Typing replaces the selected text. Without this, "price" typed into "size" would be
        // added to the old name.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    static void confirm(LabelDialogBaseWidget *frame) { click(frame->bottomBar()->confirmButton()); }
    static void cancel(LabelDialogBaseWidget *frame) { click(frame->bottomBar()->cancelButton()); }

    MivoraController controller;
    QStringList toasts;
    // Two levels of answer: an unfinished future means the dialog is still open, a finished one
    // with an empty optional means it was dismissed.
    QFuture<std::optional<LvVariableLinks>> listAnswer;
};

TEST(VariableNameTest, ProposalTakesTheSmallestFreeNumber)
{
    struct Case {
        QStringList names;
        QString typed;
        QString proposal;
    };
    // Gaps are filled, so x(1) is proposed while x(2) is taken. A typed "x(1)" is treated as a
    // whole name, its number is not parsed, and the proposal becomes x(1)(2). A name that is free
    // still gets a number, so whether it is in use has to be asked separately.
    const Case cases[] = {
        {{}, "price", "price(1)"},
        {{"price", "price(1)", "size"}, "price", "price(2)"},
        {{"x", "x(2)"}, "x", "x(1)"},
        {{"x(1)", "x(1)(1)"}, "x(1)", "x(1)(2)"},
    };
    for (const Case &c : cases) {
        LvVariableLinks links;
        for (const QString &name : c.names)
            links.append(std::make_shared<LvVariableLink>(name));
        EXPECT_EQ(LabelVariableSettings::getNewVariable(links, c.typed), c.proposal) << c.typed.toStdString();
        EXPECT_EQ(LabelVariableSettings::checkHasVariable(links, c.typed), c.names.contains(c.typed));
    }
}

TEST_F(VariableDialogTest, LabelWithoutVariablesStartsWithOneEmptyRowThatConfirmRefuses)
{
    LabelVariableSettings *dialog = openList();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->frame()->box()->size(), QSize(642, 439));
    EXPECT_EQ(dialog->frame()->titleBar()->titleLabel()->text(), osTr("var_settings"));
    // The label has no variables; the row exists in the dialog alone.
    ASSERT_EQ(dialog->rows().size(), 1);
    VariableListItem *row = dialog->rows().first();
    EXPECT_EQ(row->positionLabel()->text(), "LVAR1");
    EXPECT_EQ(row->nameField()->placeholderText(), osTr("var_enter_hint"));

    confirm(dialog->frame());
    // The message starts with the row's position label, as an empty row has no name to be called
    // by.
    EXPECT_EQ(toasts, QStringList{"LVAR1: " + osTr("var_enter_hint")});
    // Neither the refusal nor a click outside closes the dialog.
    clickAt({3, 3});
    EXPECT_FALSE(listAnswer.isFinished());
    EXPECT_EQ(overlays().topView(), dialog);

    // A second row left empty is named by its position; a name still being typed counts.
    click(dialog->addButton());
    ASSERT_EQ(dialog->rows().size(), 2);
    EXPECT_EQ(dialog->rows()[1]->positionLabel()->text(), "LVAR2");
    QLineEdit *first = dialog->rows()[0]->nameField();
    first->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(first, "price");
    confirm(dialog->frame());
    EXPECT_EQ(toasts.last(), "LVAR2: " + osTr("var_enter_hint"));
    rename(dialog->rows()[1]->nameField(), "size");
    confirm(dialog->frame());
    ASSERT_TRUE(listAnswer.isFinished());
    // Checks that the optional inside the future is filled before the next line dereferences it.
    ASSERT_TRUE(listAnswer.result());
    EXPECT_EQ(names(*listAnswer.result()), (QStringList{"price", "size"}));
    // Even a confirmed answer leaves the controller as it was; applying the list is up to the
    // caller.
    EXPECT_TRUE(controller.variableLinks.isEmpty());
}

TEST_F(VariableDialogTest, NameInUseIsReplacedOnlyWithConsent)
{
    addLink("price");
    addLink("price(1)");
    addLink("size");
    LabelVariableSettings *dialog = openList();
    ASSERT_TRUE(dialog);
    QLineEdit *size = dialog->rows()[2]->nameField();

    rename(size, "price");
    ASSERT_NE(alert(), dialog->frame());
    // price and price(1) are both taken, so the first free number is 2.
    EXPECT_EQ(alertText(), osTr("var_name_has_tip") + " \"price(2)\"");
    answerAlert(false);
    // Refusing puts back both the working entry and the text in the field, so the two cannot drift
    // apart.
    EXPECT_EQ(dialog->dataSource()[2]->variable, "size");
    EXPECT_EQ(size->text(), "size");

    rename(size, "price");
    answerAlert(true);
    EXPECT_EQ(dialog->dataSource()[2]->variable, "price(2)");
    EXPECT_EQ(size->text(), "price(2)");
    // The same name again is no edit and asks nothing.
    rename(size, "price(2)");
    EXPECT_EQ(overlays().topView(), dialog);
}

TEST_F(VariableDialogTest, RemovingAsksOnlyForBoundVariablesAndCancelLeavesTheLabelAlone)
{
    // The original links are held on to, so that the end of the test can check they are still the
    // controller's.
    const LvVariableLinkPtr unbound = addLink("free");
    const LvVariableLinkPtr bound = addLink("price", {"n1"});
    LabelVariableSettings *dialog = openList();
    ASSERT_TRUE(dialog);
    // Working entries are copies that keep their link's identity.
    ASSERT_EQ(dialog->dataSource().size(), 2);
    EXPECT_NE(dialog->dataSource()[1].get(), bound.get());
    EXPECT_EQ(dialog->dataSource()[1]->uniqueKey(), bound->uniqueKey());

    rename(dialog->rows()[1]->nameField(), "cost");
    EXPECT_EQ(dialog->dataSource()[1]->variable, "cost");
    // The rename reached the working copy and not the link on the label.
    EXPECT_EQ(bound->variable, "price");

    // Removed while a new name is being typed into it: no other entry takes the typed name.
    QLineEdit *typing = dialog->rows()[0]->nameField();
    typing->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(typing, "-old");
    click(dialog->rows()[0]->removeButton());
    // This entry has no node ids, so it goes without an alert and the dialog is still the top
    // view.
    EXPECT_EQ(overlays().topView(), dialog);
    EXPECT_EQ(names(dialog->dataSource()), QStringList{"cost"});
    ASSERT_EQ(dialog->rows().size(), 1);
    // Position labels are numbered anew after a removal: the row that was LVAR2 is now the first.
    EXPECT_EQ(dialog->rows()[0]->positionLabel()->text(), "LVAR1");

    click(dialog->rows()[0]->removeButton());
    // The entry was renamed to "cost" but still carries the id n1 from its link, so removing it
    // asks first.
    EXPECT_EQ(alertText(), osTr("var_remove_tip"));
    answerAlert(false);
    EXPECT_EQ(dialog->dataSource().size(), 1);
    click(dialog->rows()[0]->removeButton());
    answerAlert(true);
    EXPECT_TRUE(dialog->dataSource().isEmpty());
    EXPECT_TRUE(dialog->rows().isEmpty());

    cancel(dialog->frame());
    ASSERT_TRUE(listAnswer.isFinished());
    // Cancelling finishes the future with an empty optional, which differs from confirming an
    // empty list.
    EXPECT_FALSE(listAnswer.result());
    ASSERT_EQ(controller.variableLinks.size(), 2);
    // Compares the pointer: the very same link is still in place. The line below compares name and
    // ids, showing that neither the rename nor the removal reached it.
    EXPECT_EQ(controller.variableLinks[0], unbound);
    EXPECT_EQ(*controller.variableLinks[1], LvVariableLink("price", {"n1"}));
}

TEST_F(VariableDialogTest, EditorActionAppliesAConfirmedAnswerOnly)
{
    // Postponed work is dropped, so the results checked below have to be in place without it.
    controller.setDeferrer([](int, std::function<void()>) {});
    auto node = std::make_shared<MvTextNode>(QStringLiteral("t1"), std::nullopt, QPointF(0, 0), QStringLiteral("A"), 12, 0,
                                             MvTextNodeArgs{.variable = QStringLiteral("price")});
    // The binding is recorded on both sides: the node names the variable and the link lists the
    // node's id.
    controller.addAll({node}, false);
    addLink("price", {"t1"});
    // Cancel has to come first: it expects the name "price", which the confirmed round changes for
    // good.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        controller.onVariableSettings(host.get());
        settle();
        auto *dialog = dynamic_cast<LabelVariableSettings *>(overlays().topView());
        ASSERT_TRUE(dialog);
        rename(dialog->rows()[0]->nameField(), "title");
        confirmed ? confirm(dialog->frame()) : cancel(dialog->frame());
        EXPECT_EQ(overlays().openCount(), 0);
        const QString expected = confirmed ? "title" : "price";
        EXPECT_EQ(names(controller.variableLinks), QStringList{expected});
        // A confirmed rename has to reach the bound node as well as the link, or the two would no
        // longer name the same variable.
        EXPECT_EQ(node->variable(), expected);
    }
}

TEST_F(VariableDialogTest, RowsMoveByButtonsAndDragWithTheEndButtonsDisabled)
{
    for (const char *name : {"a", "b", "c"})
        addLink(name);
    LabelVariableSettings *dialog = openList();
    ASSERT_TRUE(dialog);
    // Reads the rows anew on each call, since their order changes between calls. The first row
    // cannot move up and the last cannot move down.
    const auto checkEnds = [&] {
        const auto &rows = dialog->rows();
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->upButton()->options().disabled, i == 0) << i;
            EXPECT_EQ(rows[i]->downButton()->options().disabled, i == rows.size() - 1) << i;
        }
    };
    checkEnds();
    VariableListItem *b = dialog->rows()[1];
    click(b->upButton());
    EXPECT_EQ(names(dialog->dataSource()), (QStringList{"b", "a", "c"}));
    // The entry keeps its row; only the row's place changes.
    EXPECT_EQ(dialog->rows()[0], b);
    checkEnds();
    // After the first move the order is b, a, c, so the middle row is a, and moving it down gives
    // b, c, a.
    click(dialog->rows()[1]->downButton());
    EXPECT_EQ(names(dialog->dataSource()), (QStringList{"b", "c", "a"}));
    checkEnds();

    // The handle shows while the pointer is over its row; dragging it to the last row moves the entry there.
    VariableListItem *first = dialog->rows()[0];
    QTest::mouseMove(first, first->rect().center());
    settle();
    ASSERT_TRUE(first->isHovered());
    ASSERT_TRUE(first->dragHandle()->isVisible());
    QWidget *handle = first->dragHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    QWidget *last = dialog->rows()[2];
    // The handle took the press, so the moves and the release are sent to it as well. The centre
    // of the last row is therefore converted to screen coordinates and then into the handle's own.
    QTest::mouseMove(handle, handle->mapFromGlobal(last->mapToGlobal(last->rect().center())));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(last->mapToGlobal(last->rect().center())));
    settle();
    // From b, c, a the dragged b goes to the end and the other two move up one place.
    EXPECT_EQ(names(dialog->dataSource()), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(dialog->rows()[2], first);
    checkEnds();
    confirm(dialog->frame());
    ASSERT_TRUE(listAnswer.isFinished());
    EXPECT_EQ(names(*listAnswer.result()), (QStringList{"c", "a", "b"}));
}

TEST_F(VariableDialogTest, SingleNameDialogProposesAFreeNameAndAnswersOnTheSecondConfirm)
{
    addLink("price");
    auto answer = LabelVariableSingSettings::show(host.get(), controller);
    settle();
    auto *dialog = dynamic_cast<LabelVariableSingSettings *>(overlays().topView());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->frame()->box()->size(), QSize(440, 220));
    EXPECT_EQ(dialog->nameField()->placeholderText(), osTr("var_enter_hint"));

    confirm(dialog->frame());
    // An empty name is refused with a message that has no position in front, as there is just one
    // field.
    EXPECT_EQ(toasts, QStringList{osTr("var_enter_hint")});
    dialog->nameField()->setFocus();
    QTest::keyClicks(dialog->nameField(), "price");
    confirm(dialog->frame());
    EXPECT_EQ(alertText(), osTr("var_name_has_tip") + " \"price(1)\"");
    answerAlert(true);
    // Agreeing to the proposal just fills it into the field; the user still has to confirm the
    // dialog itself.
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(dialog->nameField()->text(), "price(1)");
    // price(1) has eight characters, so the cursor stands at the end and typing can go on from
    // there.
    EXPECT_EQ(dialog->nameField()->cursorPosition(), 8);
    confirm(dialog->frame());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), "price(1)");
    // The dialog hands back a name and adds no variable to the controller.
    EXPECT_EQ(names(controller.variableLinks), QStringList{"price"});

    // Cancel, the close button and a click outside answer nothing.
    for (int way = 0; way < 3; ++way) {
        auto dismissed = LabelVariableSingSettings::show(host.get(), controller);
        settle();
        auto *shown = dynamic_cast<LabelVariableSingSettings *>(overlays().topView());
        ASSERT_TRUE(shown);
        // A free, valid name is in the field, so an empty answer can come only from the way the
        // dialog was closed.
        shown->nameField()->setText("size");
        if (way == 0)
            cancel(shown->frame());
        else if (way == 1)
            click(shown->frame()->titleBar()->closeButton());
        else
            clickAt({3, 3});
        ASSERT_TRUE(dismissed.isFinished()) << way;
        EXPECT_FALSE(dismissed.result()) << way;
    }
}
