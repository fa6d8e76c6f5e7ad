/*
 * Runs the dialog helper from opening to answer through the overlay fixture. Opening a dialog
 * returns an answer object at once; the tests then press buttons on the newest overlay and check
 * whether that object has finished and with which value. An empty optional stands for closing
 * without a choice. The tests also cover text and picker validation, closing by tag, default
 * captions and card widths.
 */
#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_single_picker_dialog.h"
#include "design/bn_single_picker_widget.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/bn_toast_widget.h"
#include "design/design_translation.h"
#include "overlay_fixture.h"

#include <QLineEdit>

// Adds shortcuts to the overlay fixture for finding the newest alert and the current toast text.
class BNDialogHelperTest : public OverlayFixture {
protected:
    // The alert card inside the newest dialog.
    BNAlertDialog *topAlert()
    {
        auto *card = qobject_cast<BNDialogCard *>(overlays().topView());
        return card ? qobject_cast<BNAlertDialog *>(card->view()) : nullptr;
    }
    // Returns an empty string when no toast is up, so a comparison with the expected words fails
    // instead of dereferencing null.
    QString toastText()
    {
        auto *toast = qobject_cast<BNToastWidget *>(overlays().toastView());
        return toast ? toast->text() : QString();
    }
};

TEST_F(BNDialogHelperTest, MessageAlertAnswersWithTheButtonPressed)
{
    struct Case {
        const char *press;
        std::optional<BNDialogButtonType> expected;
    };
    // Both ways of closing without a button, the title bar's close button and a press on the mask,
    // must give an empty answer.
    const Case cases[] = {{"positive", BNDialogButtonType::positive},
                          {"negative", BNDialogButtonType::negative},
                          {"close", std::nullopt},
                          {"mask", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press);
        auto answer = BNDialogHelper::showMessageAlertDialog("Delete?", "Delete");
        settle();
        BNAlertDialog *alert = topAlert();
        ASSERT_NE(alert, nullptr);
        // Converted to QString so that the comparisons below test the characters and not the
        // pointer values.
        const QString press = c.press;
        if (press == "positive")
            click(alert->actionBar()->positiveButton());
        else if (press == "negative")
            click(alert->actionBar()->negativeButton());
        else if (press == "close")
            click(alert->titleBar()->closeButton());
        else
            clickAt({3, 3});
        ASSERT_TRUE(answer.isFinished());
        EXPECT_EQ(answer.result(), c.expected);
        // No dialog may stay open at the end of a round, since the next round looks at the top
        // overlay and presses the mask.
        EXPECT_EQ(overlays().openCount(), 0);
    }
    // A result of another kind is no button.
    auto other = BNDialogHelper::showMessageAlertDialog("m", "OK");
    // The dialog is closed with a plain integer, which is no button type, so the answer finishes
    // but stays empty.
    BNDialogHelper::dismiss(0);
    ASSERT_TRUE(other.isFinished());
    EXPECT_EQ(other.result(), std::nullopt);
}

TEST_F(BNDialogHelperTest, KitDefaultsGoThroughTranslationKeys)
{
    BNDialogHelper::showMessageAlertDialog("m", "OK");
    settle();
    BNAlertDialog *alert = topAlert();
    // With no translator installed, the key itself is shown.
    EXPECT_EQ(alert->titleBar()->title(), "generic_tip");
    EXPECT_EQ(alert->actionBar()->negativeButton()->options().text, "generic_cancel");
    EXPECT_EQ(alert->actionBar()->positiveButton2(), nullptr) << "the second positive button is hidden by default";

    DesignTranslation::install([](const QString &key) -> std::optional<QString> {
        if (key == "generic_tip")
            return QString("Tip");
        // An empty optional means that the translator has no text for that key.
        return std::nullopt;
    });
    // The first alert is still open, so this one lies on top of it and topAlert finds the newer of
    // the two.
    BNDialogHelper::showMessageAlertDialog("m", "OK");
    settle();
    EXPECT_EQ(topAlert()->titleBar()->title(), "Tip");
    // The translator is installed for the whole process and not just for this fixture; without
    // this reset, later tests would see "Tip" instead of the key.
    DesignTranslation::install({});
}

TEST_F(BNDialogHelperTest, CardThatStaysOpenOnlyRunsItsCallbacks)
{
    int positives = 0;
    int negatives = 0;
    BNAlertOptions options;
    // With this off, both action buttons run their callbacks and leave the answer unfinished.
    options.dismissAfterClick = false;
    options.onPositive = [&](QWidget *) { ++positives; };
    auto *alert = new BNAlertDialog(new QWidget, "No", [&](QWidget *) { ++negatives; }, "T", options);
    auto result = BNDialogHelper::showCenterDialog(alert);
    settle();
    click(alert->actionBar()->positiveButton());
    click(alert->actionBar()->negativeButton());
    EXPECT_FALSE(result.isFinished());
    EXPECT_EQ(positives, 1);
    EXPECT_EQ(negatives, 1);
    // The close button closes whatever dismissAfterClick says.
    click(alert->titleBar()->closeButton());
    EXPECT_TRUE(result.isFinished());
}

TEST_F(BNDialogHelperTest, TwoButtonAlertIsExactly430WideThreeButtonAlertGrows)
{
    BNDialogHelper::showMessageAlertDialog("short", "A very long positive label that would not fit anywhere at all");
    settle();
    // The two-button card keeps its width even with a label far too long for it; the three-button
    // card treats 430 as a minimum and widens for long labels.
    EXPECT_EQ(topAlert()->width(), 430);
    BNDialogHelper::dismiss();

    BNDialogHelper::showMessageAlertThreeDialog("m", "No", "Yes", "Also");
    settle();
    const int narrow = topAlert()->width();
    EXPECT_EQ(narrow, 430) << "short labels keep the minimum width";
    ASSERT_NE(topAlert()->actionBar()->positiveButton2(), nullptr);
    BNDialogHelper::dismiss();

    const QString longLabel = "Replace the existing document and keep a copy of the older one";
    BNDialogHelper::showMessageAlertThreeDialog("m", longLabel, longLabel, longLabel);
    settle();
    EXPECT_GT(topAlert()->width(), 430);
}

TEST_F(BNDialogHelperTest, WarningAlertFillsThePositiveButtonRed)
{
    BNMessageAlertOptions options;
    options.warning = true;
    BNDialogHelper::showMessageAlertDialog("m", "Delete", options);
    settle();
    // The warning option alone changes the fill of the positive button; no colour is passed in.
    EXPECT_EQ(topAlert()->actionBar()->positiveButton()->currentFill(), QColor::fromRgba(0xFFFF5252));
}

TEST_F(BNDialogHelperTest, InputAlertReturnsTheTextAsTypedAndRefusesEmptyText)
{
    auto answer = BNDialogHelper::showInputAlertDialog("hint_input", "Cancel", "Sure", "", "Rename");
    settle();
    BNAlertDialog *alert = topAlert();
    auto *field = qobject_cast<BNDialogTextField *>(alert->content());
    ASSERT_NE(field, nullptr);

    // The field is still empty, so confirming is refused: the dialog stays open and the hint is
    // shown as a toast.
    click(alert->actionBar()->positiveButton());
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(toastText(), "hint_input");

    // Two spaces count as text and come back untrimmed, so only a truly empty field is refused.
    QTest::keyClicks(field->field()->lineEdit(), "  ");
    click(alert->actionBar()->positiveButton());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("  "));
}

TEST_F(BNDialogHelperTest, InputAlertWithoutDismissLeavesClosingToTheCaller)
{
    // The controller lives on the test's stack and is lent to two dialogs in turn, so neither may
    // take ownership of it or delete it.
    BNTextController mine("old");
    int validations = 0;
    BNInputAlertOptions options;
    options.dismissAfterClick = false;
    options.textController = &mine;
    options.tag = "Rename";
    options.onPositive = [&](QWidget *) { ++validations; };
    auto answer = BNDialogHelper::showInputAlertDialog("h", "Cancel", "Sure", "initial", "T", options);
    settle();
    EXPECT_EQ(mine.text(), "initial") << "a given controller's text is replaced too";
    BNAlertDialog *alert = topAlert();
    click(alert->actionBar()->positiveButton());
    EXPECT_EQ(validations, 1);
    EXPECT_FALSE(answer.isFinished());
    // Closes the dialog by its tag and supplies the answer, which is how a caller finishes after
    // its own validation in onPositive.
    BNDialogHelper::dismiss(QString("checked"), "Rename");
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("checked"));
    EXPECT_EQ(mine.text(), "initial") << "the caller's controller survives the dialog";

    auto again = BNDialogHelper::showInputAlertDialog("h", "Cancel", "Sure", "x", "T", options);
    settle();
    // The negative button closes the input dialog even though dismissAfterClick is off, and the
    // answer carries no value.
    click(topAlert()->actionBar()->negativeButton());
    ASSERT_TRUE(again.isFinished());
    EXPECT_FALSE(again.result().has_value());
}

TEST_F(BNDialogHelperTest, ClearButtonHidesForEmptyTextAndKeepsTheFieldSize)
{
    BNDialogTextField field({"hint", nullptr, -1, {}, {}});
    // isVisible is true only for widgets whose parents are shown as well, so the field has to be
    // shown before the checks below mean anything.
    field.show();
    settle();
    EXPECT_FALSE(field.clearButton()->isVisible());
    // The clear button and the spacer trade places: exactly one of them is visible, which keeps
    // the size hint the same whether or not there is text.
    EXPECT_TRUE(field.clearSpace()->isVisible());
    const QSize emptySize = field.sizeHint();
    QTest::keyClicks(field.field()->lineEdit(), "a");
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_FALSE(field.clearSpace()->isVisible());
    EXPECT_EQ(field.sizeHint(), emptySize);
    click(field.clearButton());
    EXPECT_EQ(field.field()->controller()->text(), "");
    EXPECT_FALSE(field.clearButton()->isVisible());
}

TEST_F(BNDialogHelperTest, PickerDialogConfirmsOnlyAChoiceMadeInItsList)
{
    const QList<QString> items{"Male", "Female", "Unknown"};
    BNPickerOptions options;
    options.hint = "Pick your gender";
    // The function only supplies the words shown on screen. The answer is the original item, so
    // the dialog displays "FEMALE" but returns "Female".
    auto answer = BNDialogHelper::showSinglePickerDialog<QString>([](const QString &s) { return s.toUpper(); }, items,
                                                                  options);
    settle();
    auto *card = qobject_cast<BNDialogCard *>(overlays().topView());
    auto *picker = qobject_cast<BNSinglePickerDialog *>(card->view());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shownChoice(), "Pick your gender");

    // Confirming without a choice keeps the dialog open and leaves the answer unfinished.
    click(picker->actionBar()->positiveButton());
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(toastText(), "hint_choose") << "the fixed words, not the caller's hint";

    click(picker->choiceField());
    // The list opens as a further overlay, so it is now the top view and the picker dialog lies
    // beneath it.
    auto *list = qobject_cast<BNSinglePickerWidget *>(qobject_cast<BNDialogCard *>(overlays().topView())->view());
    ASSERT_NE(list, nullptr);
    // -1 means that no row is marked, as nothing has been chosen yet.
    EXPECT_EQ(list->markedRow(), -1);
    EXPECT_EQ(list->width(), picker->choiceField()->width()) << "the list is as wide as its target";
    click(list->rows().at(1));
    settle();
    EXPECT_EQ(picker->shownChoice(), "FEMALE");

    // Reopening marks the current choice.
    clock->advance(1000);
    click(picker->choiceField());
    // The list is looked up again because choosing a row closed the earlier one, and the old
    // pointer must not be used any more.
    list = qobject_cast<BNSinglePickerWidget *>(qobject_cast<BNDialogCard *>(overlays().topView())->view());
    EXPECT_EQ(list->markedRow(), 1);
    clickAt({2, 2}); // closing the list without a choice changes nothing
    EXPECT_EQ(picker->shownChoice(), "FEMALE");

    click(picker->actionBar()->positiveButton());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("Female"));
}

TEST_F(BNDialogHelperTest, AttachedPickerHonoursMaxWidthAndAnUnknownIndexMarksNothing)
{
    auto *target = new QWidget(host.get());
    target->setGeometry(10, 10, 90, 20);
    target->show();
    BNPickerOptions options;
    options.targetContext = target;
    // Only rows 0 to 2 exist, so index 7 matches none and the list opens without a mark instead of
    // failing.
    options.selectedIndex = 7;
    options.maxWidth = 240;
    auto answer = BNDialogHelper::showSinglePickerDialog<int>([](const int &i) { return QString::number(i); },
                                                              {10, 20, 30}, options);
    settle();
    auto *list = qobject_cast<BNSinglePickerWidget *>(qobject_cast<BNDialogCard *>(overlays().topView())->view());
    ASSERT_NE(list, nullptr);
    // The target is 90 wide, so 240 shows that a given maximum width takes the place of the
    // target's own width.
    EXPECT_EQ(list->width(), 240);
    EXPECT_EQ(list->markedRow(), -1);
    // Pressing a row in an attached list finishes the answer directly, with no confirm button; row
    // 2 holds the value 30.
    click(list->rows().at(2));
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<int>(30));
}
