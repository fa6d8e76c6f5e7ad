// The scan settings dialog opened through the registry on copies of the fill page's rows: what a
// confirmation gives back, what it refuses, and that cancelling leaves the caller's rows alone.
#include "views/dialog/dialog_fixture.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/scene/setting/scan_setting_dialog.h"
#include "views/template/scene/setting/scan_variable_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Builds one row of the fill page. No text at all (nullopt) is different from an empty one, and
// scanInput says that the scanner supplies the value.
WrapperVariableBean row(const QString &variable, std::optional<QString> text, bool scanInput)
{
    return {std::make_shared<LvVariableLink>(variable), std::move(text), scanInput};
}

// Copying the list alone would still share each row's variableLink pointer, so every row is copied
// with copyNew().
QList<WrapperVariableBean> copies(const QList<WrapperVariableBean> &rows)
{
    QList<WrapperVariableBean> copied;
    for (const WrapperVariableBean &one : rows)
        copied << one.copyNew();
    return copied;
}

} // namespace

// Registers the dialog for each test and keeps the future of the latest opening, from which
// answer() reads what the dialog gave back.
class ScanSetting : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ScanSettingDialog::installPage(OverlayManager::instance());
    }
    void TearDown() override
    {
        // A dialog that a failed test left open is closed first, and only then is its entry in the
        // registry emptied.
        dismissScanSettingDialog();
        settle();
        dialogPages().scanSetting = {};
        DialogFixture::TearDown();
    }

    // Gives the dialog on top after settling, or null when none came up, so callers assert on it
    // before use.
    ScanSettingDialog *open(const QList<WrapperVariableBean> &rows)
    {
        result = showScanSettingDialog(QVariant::fromValue(rows));
        settle();
        return top<ScanSettingDialog>();
    }
    // The rows a confirmation gave back; none when the dialog closed without them.
    std::optional<QList<WrapperVariableBean>> answer()
    {
        waitFor(result);
        // The finished check has to come first, because result() on an unfinished future would
        // block the test. A value of another type, such as an invalid QVariant, counts as no
        // answer.
        if (!result.isFinished() || !result.result().canConvert<QList<WrapperVariableBean>>())
            return std::nullopt;
        return result.result().value<QList<WrapperVariableBean>>();
    }

    QFuture<QVariant> result;
};

// At least one row must be left to the scanner. A refusal shows a toast, keeps the dialog open and
// leaves the future unfinished, so the user can tick a row and confirm again.
TEST_F(ScanSetting, ConfirmingWithoutAScannerRowIsRefusedUntilOneIsTicked)
{
    ScanSettingDialog *dialog = open({row(QStringLiteral("name"), QStringLiteral("Tea"), false),
                                      row(QStringLiteral("code"), std::nullopt, false)});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(566, 438));
    // A second request while the dialog shows answers none at once and leaves it alone.
    QFuture<QVariant> second = showScanSettingDialog(QVariant::fromValue(QList<WrapperVariableBean>{}));
    EXPECT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result().isValid());

    click(dialog->sureButton());
    EXPECT_EQ(toasts, QStringList{LocaleTextUtil::text(QStringLiteral("hint_scan_var_check"))});
    EXPECT_EQ(top<ScanSettingDialog>(), dialog);
    EXPECT_FALSE(result.isFinished());

    click(dialog->rows().at(1)->checkButton());
    // Ticking a row shows its scan box. The row had no text, so nothing has to be kept for it.
    EXPECT_TRUE(dialog->rows().at(1)->scanBox()->isVisibleTo(dialog));
    click(dialog->sureButton());
    const auto rows = answer();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_FALSE(rows->at(0).scanInput);
    EXPECT_EQ(rows->at(0).text, QStringLiteral("Tea"));
    EXPECT_TRUE(rows->at(1).scanInput);
    EXPECT_EQ(rows->at(1).variableLink->variable, QStringLiteral("code"));
}

TEST_F(ScanSetting, ATickedRowKeepsItsTextAndShowsItAgainWhenUnticked)
{
    ScanSettingDialog *dialog = open({row(QStringLiteral("name"), QStringLiteral("Tea"), false)});
    ASSERT_NE(dialog, nullptr);
    ScanVariableWidget *first = dialog->rows().at(0);
    EXPECT_EQ(first->field()->lineEdit()->text(), QStringLiteral("Tea"));

    // Ticking hides the text field but leaves the text in the row, which is why the second click
    // can show "Tea" again.
    click(first->checkButton());
    EXPECT_TRUE(dialog->util().variables.at(0).scanInput);
    EXPECT_EQ(dialog->util().variables.at(0).text, QStringLiteral("Tea"));
    EXPECT_FALSE(first->field()->isVisibleTo(dialog));

    click(first->checkButton());
    EXPECT_TRUE(first->field()->isVisibleTo(dialog));
    EXPECT_EQ(first->field()->lineEdit()->text(), QStringLiteral("Tea"));

    // The third click leaves the row ticked. Confirming needs that, and the result then carries
    // both the tick and the kept text.
    click(first->checkButton());
    click(dialog->sureButton());
    const auto rows = answer();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->at(0).scanInput);
    EXPECT_EQ(rows->at(0).text, QStringLiteral("Tea"));
}

TEST_F(ScanSetting, CancellingOrClosingGivesNoneAndTheCallersRowsStayAsTheyWere)
{
    const QList<WrapperVariableBean> own = {row(QStringLiteral("name"), QStringLiteral("Tea"), true),
                                            row(QStringLiteral("price"), std::nullopt, false)};
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar);
        toasts.clear();
        // The dialog works on copies, as with the fill page, so the edits below must not reach the
        // rows in `own`.
        ScanSettingDialog *dialog = open(copies(own));
        ASSERT_NE(dialog, nullptr);
        // The first row starts ticked and the second does not, so these clicks swap both. With the
        // new text, each of the compared values except the missing price is changed before
        // closing.
        click(dialog->rows().at(0)->checkButton());
        click(dialog->rows().at(1)->checkButton());
        dialog->rows().at(0)->field()->lineEdit()->setText(QStringLiteral("Coffee"));
        click(byTitleBar ? dialog->findChild<BNDialogTitleBar *>()->closeButton() : dialog->cancelButton());
        // Both the cancel button and the title bar's close button finish the future without rows.
        EXPECT_FALSE(answer());
        EXPECT_EQ(top<ScanSettingDialog>(), nullptr);
        EXPECT_EQ(own.at(0).text, QStringLiteral("Tea"));
        EXPECT_TRUE(own.at(0).scanInput);
        EXPECT_FALSE(own.at(1).text);
        EXPECT_FALSE(own.at(1).scanInput);
    }
}

TEST_F(ScanSetting, AValueTypedAndConfirmedAtOnceIsInTheResult)
{
    // The second row is already a scanner row, so the confirmation is not refused and the test
    // depends only on the typed text.
    ScanSettingDialog *dialog = open({row(QStringLiteral("name"), std::nullopt, false),
                                      row(QStringLiteral("code"), std::nullopt, true)});
    ASSERT_NE(dialog, nullptr);
    QLineEdit *field = dialog->rows().at(0)->field()->lineEdit();
    // The field needs focus before the key events, and settling lets that take effect.
    field->setFocus();
    settle();
    QTest::keyClicks(field, QStringLiteral("Green tea"));
    QTest::keyClick(field, Qt::Key_Return);
    // The sure button takes no focus, so the field never loses it before the dialog closes.
    click(dialog->sureButton());
    const auto rows = answer();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).text, QStringLiteral("Green tea"));
    EXPECT_FALSE(rows->at(0).scanInput);
}
