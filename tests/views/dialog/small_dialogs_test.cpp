/*
 * Opens the small dialogs one at a time over the fixture's host widget, drives them with simulated
 * clicks and keys, and checks what each one hands back. A typical test calls a show function, lets
 * the event loop settle, and fetches the dialog with top<T>(). It then acts on the dialog and
 * reads the future that the show function returned. An unfinished future means the dialog is still
 * waiting for an answer, so isFinished() is asserted before a result is read. Toasts, the
 * clipboard and the event bus are the side channels some tests check as well.
 */
#include "dialog_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/settings.h"
#include "app/utils/event_bus.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/dialog/classification_choice_dialog.h"
#include "views/dialog/cloud_over_num_dialog.h"
#include "views/dialog/customer_service_dialog.h"
#include "views/dialog/date_dialog.h"
#include "views/dialog/date_range_picker.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/pdf_water_text_dialog.h"
#include "views/dialog/progress_counter_view.h"
#include "views/dialog/shortcut_key_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

// Adds two things to the dialog fixture: a widget for the anchored popups to attach to, and
// removal of the stored reminder setting after each test.
class SmallDialogsTest : public DialogFixture {
protected:
    void TearDown() override
    {
        // The setting lives in the cache, not in the fixture, so a value left there could change
        // what a later test reads from cloudSaveNeverTip.
        EXPECT_TRUE(CacheHelper::remove("KEY_CLOUD_SAVE_NEVER_TIP"));
        DialogFixture::TearDown();
    }
    // Gives a visible 120 by 30 label at (100, 100). The host is its parent and deletes it, so
    // callers must not.
    QWidget *anchor()
    {
        auto *label = new QLabel(QStringLiteral("anchor"), host.get());
        label->setGeometry(100, 100, 120, 30);
        label->show();
        return label;
    }
};

TEST_F(SmallDialogsTest, ShortcutSheetShowsItsThreeGroupsWithKeyCaps)
{
    showShortcutKeyDialog();
    settle();
    auto *sheet = top<ShortcutKeyDialog>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(960, 650));
    EXPECT_EQ(sheet->titleBar()->title(), en("shortcut_key"));
    EXPECT_EQ(sheet->entryViews(0).size(), 8);
    EXPECT_EQ(sheet->entryViews(1).size(), 7);
    EXPECT_EQ(sheet->entryViews(2).size(), 12);

    // Three to a row, so the third group reads as columns of moves, fine moves and text styles.
    const auto arrangement = sheet->entryViews(2);
    // Entries 0 and 3 share an x but not a y, which holds when a row takes three entries: 0, 1, 2
    // and then 3 below 0.
    EXPECT_EQ(arrangement.at(0)->x(), arrangement.at(3)->x());
    EXPECT_LT(arrangement.at(0)->y(), arrangement.at(3)->y());
    EXPECT_EQ(arrangement.at(2)->objectName(), "shortcut_bold");

    // Collects the QLabel texts of one entry in child order. The key names themselves do not turn
    // up among them, so they are checked through groups() further down.
    const auto capsOf = [&](int group, int entry) {
        QStringList texts;
        for (QLabel *label : sheet->entryViews(group).at(entry)->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    EXPECT_EQ(capsOf(0, 7), (QStringList{en("shortcut_zoom_fit"), "+", "+"}))
        << "three key caps joined by two plus signs";
    EXPECT_EQ(ShortcutKeyDialog::groups().at(0).entries.at(7).keys, (QStringList{"Ctrl", "Alt", "0"}));
    // Two alternative keys written with a slash are one string in the list, so they count as one
    // key and not as a combination.
    EXPECT_EQ(ShortcutKeyDialog::groups().at(1).entries.at(4).keys, QStringList{"Delete/Backspace"});
}

TEST_F(SmallDialogsTest, ContactRowCopiesOnlyTheNumber)
{
    showCustomerServiceDialog();
    settle();
    auto *dialog = top<CustomerServiceDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(440, 242));
    click(dialog->phoneRow());
    EXPECT_EQ(QApplication::clipboard()->text(), CustomerServiceDialog::phone());
    // Comparing the whole list also proves that one click raises exactly one toast.
    EXPECT_EQ(toasts, QStringList{en("success_copy")});
    EXPECT_EQ(dialog->emailRow()->toolTip(), en("generic_copy"));
}

// The dialog stores nothing itself: the screen that asked keeps the choice it hands back.
TEST_F(SmallDialogsTest, QuotaWarningHandsBackTheCheckOnlyThroughIKnow)
{
    auto first = showCloudOverNumDialog();
    settle();
    auto *dialog = top<CloudOverNumDialog>();
    ASSERT_NE(dialog, nullptr);
    // The box is ticked before closing by the title bar, so the false result below comes from the
    // way of closing and not from an unticked box.
    click(dialog->noRemindCheck());
    EXPECT_TRUE(dialog->noRemind());
    click(dialog->titleBar()->closeButton());
    ASSERT_TRUE(first.isFinished());
    EXPECT_FALSE(first.result().toBool()) << "closing by the title bar hands back nothing";

    auto second = showCloudOverNumDialog();
    settle();
    // Each show gives a new dialog, so the pointer is fetched again. The tick made in the first
    // one does not carry over: the answer here is false without touching the box.
    dialog = top<CloudOverNumDialog>();
    click(dialog->knownButton());
    ASSERT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result().toBool()) << "unchecked, I know hands back nothing";

    auto third = showCloudOverNumDialog();
    settle();
    dialog = top<CloudOverNumDialog>();
    // Three clicks go on, off, on. The final state is what counts, so the third answer is true.
    click(dialog->noRemindCheck());
    click(dialog->noRemindCheck());
    click(dialog->noRemindCheck());
    click(dialog->knownButton());
    EXPECT_FALSE(checkCloudOverNumDialog());
    ASSERT_TRUE(third.isFinished());
    EXPECT_TRUE(third.result().toBool());
    // Even after a true answer the stored setting is still false, because writing it is left to
    // the caller.
    EXPECT_FALSE(AppSettings::cloudSaveNeverTip.get());
}

TEST_F(SmallDialogsTest, RangeStaysOpenUntilItHasBothEnds)
{
    DateDialogOptions options;
    options.single = false;
    options.startTime = QStringLiteral("2026-03-02");
    options.endTime = QStringLiteral("2026-03-09");
    int dismissed = 0;
    // The callback captures a local by reference, which is fine because the dialog closes before
    // the test ends. The count must be exactly 1, so a second call on closing would show up.
    options.onDismiss = [&] { ++dismissed; };
    options.targetContext = anchor();
    auto answer = showDateDialog(options);
    settle();
    auto *dialog = top<DateDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(600, 300));
    DateRangePicker *picker = dialog->picker();
    EXPECT_EQ(picker->start(), QDate(2026, 3, 2));
    EXPECT_EQ(picker->end(), QDate(2026, 3, 9));

    // An empty rectangle would mean the day has no cell to click, so this is checked before its
    // centre is used.
    const QRect startCell = picker->dayRect(QDate(2026, 3, 20));
    ASSERT_FALSE(startCell.isEmpty());
    QTest::mouseClick(picker, Qt::LeftButton, {}, startCell.center());
    settle();
    EXPECT_FALSE(answer.isFinished()) << "a start alone keeps the calendar open";
    // A new start drops the old end of 9 March instead of pairing with it; otherwise the range
    // would already be complete.
    EXPECT_EQ(picker->end(), std::nullopt);

    // The end is picked through the picker's own method and lies in the next month, so the range
    // runs from 20 March to 2 April.
    picker->pick(QDate(2026, 4, 2));
    settle();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), DateSelection(DateRange{QDate(2026, 3, 20), QDate(2026, 4, 2)}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SmallDialogsTest, SingleDateOpensOnItsDateAndClosesOnTheFirstPick)
{
    struct Case {
        QString text;
        std::optional<QDate> shown;
    };
    // A time after the date is ignored. A different field order, an empty text and a day that does
    // not exist, 30 February, all open the calendar with no date selected.
    const Case cases[] = {{"1990-07-14", QDate(1990, 7, 14)},
                          {"1990-07-14T08:30:00", QDate(1990, 7, 14)},
                          {"14/07/1990", std::nullopt},
                          {"", std::nullopt},
                          {"1990-02-30", std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        DateDialogOptions options;
        // single is left at its default here, which gives the 300 px wide calendar and not the 600
        // px one of a range.
        options.selectedTime = c.text;
        auto answer = showDateDialog(options);
        settle();
        auto *dialog = top<DateDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(300, 300));
        EXPECT_EQ(dialog->picker()->start(), c.shown);
        dialog->picker()->pick(QDate(2000, 1, 1));
        settle();
        ASSERT_TRUE(answer.isFinished());
        EXPECT_EQ(answer.result(), DateSelection(QDate(2000, 1, 1)));
    }
}

TEST_F(SmallDialogsTest, CurrentCategoryKeepsTheListOpenAnotherClosesIt)
{
    QList<ClassificationBean> list;
    for (int i = 0; i < 10; ++i) {
        ClassificationBean bean;
        bean.id = QString::number(i);
        bean.name = QStringLiteral("Category %1").arg(i);
        list << bean;
    }
    auto answer = showClassificationChoiceDialog(anchor(), list.at(2), list);
    settle();
    auto *dialog = top<ClassificationChoiceDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(280, 240)) << "ten rows of 32 px scroll inside 240 px";
    // The row of the current category carries a child named "check"; row 3 is tested too, so a
    // mark on every row would fail.
    EXPECT_NE(dialog->rows().at(2)->findChild<QLabel *>("check"), nullptr);
    EXPECT_EQ(dialog->rows().at(3)->findChild<QLabel *>("check"), nullptr);

    // Choosing the category that is already current is no change, so the future stays open until a
    // different row is clicked.
    click(dialog->rows().at(2));
    EXPECT_FALSE(answer.isFinished());
    click(dialog->rows().at(5));
    ASSERT_TRUE(answer.isFinished());
    ASSERT_TRUE(answer.result().has_value());
    EXPECT_EQ(answer.result()->id, "5");
}

TEST_F(SmallDialogsTest, CategoryListClosedOutsideOrEmptyGivesNone)
{
    auto answer = showClassificationChoiceDialog(anchor(), {}, {});
    settle();
    auto *dialog = top<ClassificationChoiceDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->rows().isEmpty());
    // The point lies far from the anchor near the top left, so the click lands outside the list
    // and closes it without a choice.
    clickAt({900, 650});
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::nullopt);
}

TEST_F(SmallDialogsTest, WaterMarkNameIsReturnedAsTypedAndNeverEmpty)
{
    auto answer = showPdfWaterTextDialog();
    settle();
    auto *dialog = top<PdfWaterTextDialog>();
    ASSERT_NE(dialog, nullptr);
    QLineEdit *edit = dialog->field()->field()->lineEdit();
    EXPECT_EQ(edit->maxLength(), PdfWaterTextDialog::kMaxLength);
    // With nothing typed the positive button raises a hint and keeps the dialog open, so an empty
    // name cannot come back as an answer.
    click(dialog->alert()->actionBar()->positiveButton());
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(toasts, QStringList{en("hint_rename")});

    // Two spaces pass because the text is not trimmed, neither for the check nor for the result.
    // Return confirms just as the positive button does.
    QTest::keyClicks(edit, "  ");
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("  "));

    auto cancelled = showPdfWaterTextDialog();
    settle();
    click(top<PdfWaterTextDialog>()->alert()->actionBar()->negativeButton());
    ASSERT_TRUE(cancelled.isFinished());
    // Cancelling gives no value at all, which a caller can tell apart from any typed text.
    EXPECT_EQ(cancelled.result(), std::nullopt);
}

TEST_F(SmallDialogsTest, ProcessingProgressCountsEventsAndCancelFiresItsEvent)
{
    int cancels = 0;
    auto subscription = eventBus().on<DealImagesCancelEvent>([&](const DealImagesCancelEvent &) { ++cancels; });
    const auto result = showDealImagesDialog(1, 12);
    EXPECT_FALSE(result.hasValue());
    settle();
    auto *dialog = top<DealImagesDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->progress()->counterText(), "1/12");
    EXPECT_DOUBLE_EQ(dialog->progress()->fraction(), 1.0 / 12);
    clickAt({5, 5});
    EXPECT_TRUE(checkDealImagesDialog()) << "the mask does not close it";

    for (int i = 0; i < 12; ++i)
        eventBus().fire(DealImagesChangeEvent{});
    settle();
    // The dialog starts at 1 and each of the 12 events adds one, giving 13. The counter text shows
    // the overrun as it is, while the fraction is held at 1.0 instead of 13/12.
    EXPECT_EQ(dialog->count(), 13);
    EXPECT_EQ(dialog->progress()->counterText(), "13/12");
    EXPECT_DOUBLE_EQ(dialog->progress()->fraction(), 1.0);

    click(dialog->alert()->actionBar()->negativeButton());
    settle();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(checkDealImagesDialog());
    EXPECT_FALSE(dismissDealImagesDialog()) << "the page's own close after a cancel closes nothing";

    // A total of zero must give a fraction of 0.0 and not the result of dividing by zero.
    showDealImagesDialog(0, 0);
    settle();
    EXPECT_DOUBLE_EQ(top<DealImagesDialog>()->progress()->fraction(), 0.0);
}
