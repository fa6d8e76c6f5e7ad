// What cannot print is said before it prints: the preview marks the label shown, and the print asks once,
// counting the labels of the print that have such content, before anything reaches the print road.
#include "preview_test_support.h"
#include "support/wait_until.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "views/preview/preview_template_right_bar.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace preview_test;

namespace preview_unprintable_test {

// The tea label's document with its name text moved to (x, y) and its barcode set to an EAN-13 of `code`.
QString teaDocument(double x, const QString &code = {})
{
    auto json = nlohmann::ordered_json::parse(fixture(QStringLiteral("print/tea_label.json")).toStdString());
    for (auto &node : json["templates"]) {
        if (node["code"] == "text")
            node["offset"]["x"] = x;
        if (node["code"] == "barcode" && !code.isEmpty()) {
            node["type"] = "CodeEAN13";
            node["lv_type"] = {{"type", "CodeEAN13"}, {"name", "EAN13"}, {"max_length", 13}, {"min_length", 13}};
            node["content"] = code.toStdString();
            node["var_value"] = code.toStdString();
        }
    }
    return QString::fromStdString(json.dump());
}

class Unprintable : public PreviewFixture {
protected:
    PreviewTemplatePage *openSingle(const QString &document)
    {
        TemplateBean bean = teaLabel();
        bean.editJsonString = document.toUtf8();
        showPreviewTemplateDialog(bean);
        settle();
        return top<PreviewTemplatePage>();
    }
    static QString markOf(PreviewPage *page)
    {
        const QLabel *mark = page->rightBar()->mark();
        return mark && !mark->isHidden() ? mark->text() : QString();
    }
    static QString text(const char *key) { return LocaleTextUtil::text(key); }
};

TEST_F(Unprintable, ThePreviewMarksALabelWithAnElementOutsideItOrABarcodeThatCannotPrint)
{
    const struct {
        QString document;
        QString mark;
    } cases[] = {
        {teaDocument(6), {}},
        {teaDocument(6, "4006381333931"), {}},
        // Wholly to the right of the 120-point label, and just touching its edge.
        {teaDocument(500), text("preview_mark_outside")},
        {teaDocument(120), text("preview_mark_outside")},
        // Reaching back onto the label by a point: it prints, cut.
        {teaDocument(119), {}},
        {teaDocument(6, "ABC"), text("preview_mark_barcode")},
        {teaDocument(-500, "12345"), text("preview_mark_barcode") + "\n" + text("preview_mark_outside")},
    };
    for (const auto &c : cases) {
        PreviewTemplatePage *preview = openSingle(c.document);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(markOf(preview), c.mark) << c.document.left(80).toStdString();
        dismissPreviewTemplateDialog();
        settle();
    }
}

TEST_F(Unprintable, ThePrintAsksOnceAndGoesOnlyWhenTheUserSaysPrintAnyway)
{
    for (const auto pressed : {BNDialogButtonType::negative, BNDialogButtonType::positive}) {
        PreviewTemplatePage *preview = openSingle(teaDocument(500));
        ASSERT_NE(preview, nullptr);
        preview->util().onSend();
        waitUntil([&] { return top<BNAlertDialog>() != nullptr; });
        EXPECT_TRUE(calls.isEmpty()) << "nothing printed before the answer";
        auto *alert = top<BNAlertDialog>();
        ASSERT_NE(alert, nullptr);
        const auto *message = alert->content()->findChild<QLabel *>();
        const QString shown = message ? message->text() : qobject_cast<QLabel *>(alert->content())->text();
        EXPECT_EQ(shown, "1 label has an element outside the label, which does not print: print anyway?");
        click(pressed == BNDialogButtonType::negative ? alert->actionBar()->negativeButton()
                                                      : alert->actionBar()->positiveButton());
        settle();
        if (pressed == BNDialogButtonType::negative) {
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_TRUE(checkPreviewTemplateDialog()) << "Cancel leaves the preview as it was";
            dismissPreviewTemplateDialog();
            settle();
        } else {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].entry, "printTemplate");
            EXPECT_FALSE(checkPreviewTemplateDialog());
        }
    }
    // A label that prints whole is not asked about.
    PreviewTemplatePage *preview = openSingle(teaDocument(6));
    preview->util().onSend();
    waitUntil([&] { return calls.size() == 2; });
    EXPECT_EQ(top<BNAlertDialog>(), nullptr);
}

// The check of a long range takes a while: the send returns at once and the UI thread goes on, and the print
// or the question follows through the event loop, once, however often Send was pressed meanwhile.
TEST_F(Unprintable, TheCheckAnswersThroughTheEventLoopOnceForSendsWhileItRuns)
{
    for (const bool prints : {true, false}) {
        PreviewTemplatePage *preview = openSingle(teaDocument(prints ? 6 : 500));
        ASSERT_NE(preview, nullptr);
        calls.clear();
        preview->util().onSend();
        preview->util().onSend();
        EXPECT_TRUE(calls.isEmpty()) << "printed before the check came back";
        EXPECT_EQ(top<BNAlertDialog>(), nullptr) << "asked before the check came back";
        waitUntil([&] { return !calls.isEmpty() || top<BNAlertDialog>() != nullptr; });
        waitForWorkers();
        if (prints) {
            EXPECT_EQ(calls.size(), 1);
            EXPECT_EQ(top<BNAlertDialog>(), nullptr);
            continue;
        }
        EXPECT_TRUE(calls.isEmpty());
        auto *alert = top<BNAlertDialog>();
        ASSERT_NE(alert, nullptr);
        click(alert->actionBar()->negativeButton());
        settle();
        EXPECT_EQ(top<BNAlertDialog>(), nullptr) << "one question for both sends";
        dismissPreviewTemplateDialog();
        settle();
    }
}

// A data-row print counts the rows of its range whose label cannot print, once, whatever the kind.
TEST_F(Unprintable, ADataRowPrintCountsTheLabelsOfItsRangeThatCannotPrint)
{
    const auto row = [](double x, const QString &code) {
        return LabelTemplateStorage::read(teaDocument(x, code).toUtf8()).storage;
    };
    const QList<LabelTemplateStoragePtr> rows = {row(6, "4006381333931"), row(6, "ABC"),   row(500, "4006381333931"),
                                                 row(500, "12"),          row(6, "400638133393")};
    showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(rows));
    settle();
    auto *preview = top<PreviewTemplateExcelPage>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(markOf(preview), QString()) << "the first row prints whole";
    preview->util().onNextPage();
    waitUntil([&] { return !markOf(preview).isEmpty(); });
    EXPECT_EQ(markOf(preview), text("preview_mark_barcode"));

    preview->util().onSend();
    waitUntil([&] { return top<BNAlertDialog>() != nullptr; });
    auto *alert = top<BNAlertDialog>();
    ASSERT_NE(alert, nullptr);
    const auto *message = alert->content()->findChild<QLabel *>();
    const QString shown = message ? message->text() : qobject_cast<QLabel *>(alert->content())->text();
    EXPECT_EQ(shown, "3 labels have a barcode that cannot be printed or an element outside the label: print anyway?");
    click(alert->actionBar()->positiveButton());
    settle();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].rows.size(), 5);
}

} // namespace preview_unprintable_test
