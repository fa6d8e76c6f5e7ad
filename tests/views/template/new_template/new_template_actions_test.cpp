// The editor tab's commands: print routing to the print-mode menu, the fill page and the three previews
// with the copy each receives, publishing, label settings both ways, and the recent-file menu.
#include "new_template_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "vevuzevido/entity/mv_serialdapter.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/new_template/button_delegate.h"
#include "views/template/custom/template_custom_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

// What the registry's pages were given, by page.
struct Handed {
    QString page;
    // Kept as a copy, so it shows the record as handed over even if the tab changes its own later.
    TemplateBean bean;
    // Filled by the rows preview only, like rows below; the other pages leave both at 0.
    int startRow = 0;
    qsizetype rows = 0;
};

// Replaces the dialog registry's page builders with recorders, so a test can read what the tab
// handed to each page from handed, and what went to the fill page from filled. The replaced pages
// are bare labels without buttons, so tests answer them with the dismiss functions, and a command
// waiting for such an answer then goes on.
class NewTemplateActions : public NewTemplateFixture {
protected:
    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        anchor = new QWidget(host.get());
        anchor->setGeometry(20, 20, 60, 30);
        anchor->show();
        DialogPages &pages = dialogPages();
        // The registry is shared by the whole program, so the original builders are kept for
        // TearDown to put back.
        saved = pages;
        // Makes a builder that records its record under a given page name. The name is captured as
        // a pointer, which is sound because string literals live as long as the program.
        const auto take = [this](const char *page) {
            return [this, page](const TemplateBean &bean) {
                handed.push_back({QString::fromLatin1(page), bean});
                return new QLabel(QString::fromLatin1(page));
            };
        };
        pages.previewTemplate = take("single");
        pages.previewTemplateSerial = take("serial");
        pages.templateUpload = take("upload");
        pages.previewTemplateExcel = [this](int startRow, const TemplateBean &bean, const QVariant &documents) {
            // The rows arrive wrapped in a QVariant and only their number is kept. A variant
            // holding another type would unwrap to an empty list and show up as 0 rows.
            handed.push_back({QStringLiteral("rows"), bean, startRow,
                              documents.value<QList<LabelTemplateStoragePtr>>().size()});
            return new QLabel(QStringLiteral("rows"));
        };
        // This page and the next record nothing; the tests care only about the answer given when
        // they are dismissed.
        pages.printMode = [] { return new QLabel(QStringLiteral("modes")); };
        pages.templateCustom = [](const std::optional<TemplateBean> &) { return new QLabel(QStringLiteral("setup")); };
        // Home events can carry other data, so only those holding a shared template are recorded,
        // as copies of the template.
        homeChanges = eventBus().on<HomeTabChangeEvent>([this](const HomeTabChangeEvent &event) {
            if (const auto *bean = std::get_if<SharedTemplate>(&event.data))
                filled.push_back(**bean);
        });
    }
    void TearDown() override
    {
        // A test can end with a preview open, and an open preview would block the next print, so
        // all four kinds are dismissed.
        for (const auto &dismiss : {dismissPreviewTemplateDialog, dismissPreviewTemplateSerialDialog,
                                    dismissPreviewTemplateExcelDialog, dismissTemplateUploadDialog})
            dismiss();
        dialogPages() = saved;
        NewTemplateFixture::TearDown();
    }

    // Waits until the command has finished, so it suits only labels that print without a question.
    // Where the print-mode menu opens, the command waits for its answer, and the test must hold
    // the future and dismiss the menu itself.
    void print(NewTemplatePage &page)
    {
        waitFor(page.logic().onPrint(anchor));
    }

    static void addNode(MivoraController &editor, NodeCode code)
    {
        editor.add(editor.adapterOfCode(code)->createNode(editor, {code}, {4, 4}, QStringLiteral("k")).result());
    }

    QWidget *anchor = nullptr;
    DialogPages saved;
    std::vector<Handed> handed;
    std::vector<TemplateBean> filled;
    EventSubscription homeChanges;
};

TEST_F(NewTemplateActions, PrintOpensThePreviewOfTheLabelsKindWithItsImages)
{
    NewTemplatePage &red = open(storedLabel());
    print(red);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].page, "single");
    // A reference into handed, to be read before the next recorded page, which may move the
    // vector's elements.
    const TemplateBean &copy = handed[0].bean;
    EXPECT_TRUE(copy.hasRed) << "a red node asks for two colours";
    EXPECT_TRUE(copy.printData && !copy.printData->isEmpty());
    EXPECT_TRUE(copy.editCoverData && !copy.editCoverData->isEmpty());
    EXPECT_EQ(copy.quarterTurns, 0);
    ASSERT_TRUE(copy.editJsonString);
    // The copy carries the editor's current content and not the text the label was opened with.
    EXPECT_EQ(*copy.editJsonString, red.state().controller().exportJson());
    // Ignored because the first preview is still open; it has to be dismissed before printing
    // works again.
    print(red);
    EXPECT_EQ(handed.size(), 1u) << "nothing while a preview is open";
    dismissPreviewTemplateDialog();

    TemplateBean plain = storedLabel();
    // Without its stored content the label opens without the red node, so one colour is enough.
    plain.editJsonString.reset();
    NewTemplatePage &numbered = open(plain);
    print(numbered);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_FALSE(handed[1].bean.hasRed);
    dismissPreviewTemplateDialog();
    // The same page now goes to the serial preview, which shows that the kind is worked out at
    // each print and not when the label is opened.
    addNode(numbered.state().controller(), NodeCode::serialNumber);
    print(numbered);
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[2].page, "serial");
}

TEST_F(NewTemplateActions, VariablesWithoutADataSourceAskHowToPrint)
{
    NewTemplatePage &page = open(storedLabel());
    MivoraController &editor = page.state().controller();
    // A variable without any rows to fill it is what makes printing ask first.
    editor.newVariableLink(QStringLiteral("Name"), {editor.nodes.back()->key});
    ASSERT_TRUE(editor.hasVariableLinks());

    // Print from data with unsaved changes: the save question's "no" ends it.
    edit(editor);
    // isOld() is true while the label matches its saved state, so false here means there are
    // unsaved changes.
    ASSERT_FALSE(page.logic().isOld());
    answer = BNDialogButtonType::negative;
    // The command stays suspended while the menu is open, so its future is kept and awaited only
    // after the menu has been answered.
    auto asked = page.logic().onPrint(anchor);
    settle();
    EXPECT_TRUE(checkPrintModeDialog());
    // The menu answers by index: 1 prints from data, 0 prints this label, and an empty value means
    // that it was closed without a choice.
    dismissPrintModeDialog(1);
    waitFor(asked);
    // Exactly one question, the one about saving; its "no" must lead neither to the fill page nor
    // to a preview.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(filled.empty());
    EXPECT_TRUE(handed.empty());

    // This label: its preview.
    asked = page.logic().onPrint(anchor);
    settle();
    dismissPrintModeDialog(0);
    waitFor(asked);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].page, "single");
    EXPECT_EQ(handed[0].bean.customized, 1);
    dismissPreviewTemplateDialog();

    // Menu closed without a choice: nothing.
    asked = page.logic().onPrint(anchor);
    settle();
    dismissPrintModeDialog({});
    waitFor(asked);
    // Still the one preview from the choice before.
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(NewTemplateActions, PrintFromDataHandsASavedLabelToTheFillPage)
{
    NewTemplatePage &page = open(storedLabel());
    MivoraController &editor = page.state().controller();
    editor.newVariableLink(QStringLiteral("Name"), {editor.nodes.front()->key});
    // Both notes are taken after the link is made, so the linked label counts as its own saved
    // state and no save question gets in the way.
    page.logic().writeOldData();
    page.logic().writeNewData();
    // The text of the last noted content is brought level as well, and the assertion below
    // confirms that nothing counts as changed.
    page.state().preEditJson = QString::fromUtf8(editor.exportJson());
    ASSERT_TRUE(page.logic().isOld());
    auto asked = page.logic().onPrint(anchor);
    settle();
    dismissPrintModeDialog(1);
    waitFor(asked);
    // The hand-over travels as an event on the bus, so pending events are run before filled is
    // read.
    settle();
    ASSERT_EQ(filled.size(), 1u);
    // The record reaches the fill page with its function switched to fill, while its title is
    // kept.
    EXPECT_EQ(filled[0].fun, AppFun::fill);
    EXPECT_EQ(filled[0].editOrigin, 1);
    EXPECT_EQ(filled[0].title, "Shelf A");
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(handed.empty());
}

TEST_F(NewTemplateActions, ALinkedLabelPrintsItsRowsFromTheCurrentRowAndWithoutRowsAsOneLabel)
{
    // The label's first text bound to the column "Name" of a sheet.
    TemplateBean linked = storedLabel();
    // The ordered kind of JSON keeps the keys in their original order when the document is written
    // back.
    auto document = nlohmann::ordered_json::parse(linked.editJsonString->toStdString());
    // The double nesting makes a list with one link, from the variable Name to the node t1; the
    // sheet below ties its column 0 to the same variable.
    document["schema"]["variable_links"] = {{{"variable", "Name"}, {"node_ids", {"t1"}}}};
    document["schema"]["excel"] = {{"file_name", "goods.csv"},
                                   {"headers", {{{"column_idx", 0}, {"header", "Name"}, {"variable", "Name"}}}}};
    linked.editJsonString = QByteArray::fromStdString(document.dump());
    NewTemplatePage &page = open(linked);
    const LabelTemplateStoragePtr row = page.state().controller().exportStorage();
    ImportDataSourceBean rows;
    // Three copies of the label's own content serve as rows, since only their number and the
    // starting place matter here.
    rows.storages = {row->copy(false), row->copy(false), row->copy(false)};
    page.logic().loadVariableStorages(rows);
    settle();
    ASSERT_TRUE(page.logic().isLinkDataSource());
    page.state().controller().variableStoragesIndex = 1;
    print(page);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].page, "rows");
    // The editor counts rows from 0 and the preview from 1, so index 1 becomes start row 2.
    EXPECT_EQ(handed[0].startRow, 2);
    // All the rows are handed over, not just those from the start row on.
    EXPECT_EQ(handed[0].rows, 3);
    dismissPreviewTemplateExcelDialog();

    // The link to the sheet remains, but with no rows left there is nothing to page through, so
    // the single preview is used.
    page.state().controller().variableStorages.clear();
    print(page);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].page, "single");
}

TEST_F(NewTemplateActions, ARenderFailureClosesTheOverlayAndOpensNothing)
{
    TemplateBean huge = storedLabel();
    huge.editJsonString.reset();
    huge.width = huge.height = 1e7; // no picture can be made this large
    NewTemplatePage &page = open(huge);
    print(page);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(toasts.contains(LocaleTextUtil::text(QStringLiteral("failure_render"))));
    // A loading overlay left up after the failure would cover the editor.
    EXPECT_FALSE(overlays().loadingView());

    // The right is given so that publishing gets as far as rendering. Without it the upload would
    // be refused earlier, and an empty handed would say nothing about the render failure.
    SignedInUser::instance().change([](UserBean &user) { user.canPublish = true; });
    waitFor(page.logic().onUpload());
    // The signed-in user is shared between tests, so the right is taken back straight away.
    SignedInUser::instance().change([](UserBean &user) { user.canPublish = false; });
    EXPECT_TRUE(handed.empty());
}

TEST_F(NewTemplateActions, PublishingNeedsTheRightAndHandsOverTheImages)
{
    NewTemplatePage &page = open(storedLabel());
    MivoraController &editor = page.state().controller();
    // Selected on purpose, to see whether the command drops the selection.
    editor.select(editor.nodes.front()->key);
    waitFor(page.logic().onUpload());
    EXPECT_TRUE(handed.empty()) << "no publish right";
    // The upload was refused and the selection is gone all the same, so clearing it does not
    // depend on the publish right.
    EXPECT_FALSE(editor.hasSelection());

    SignedInUser::instance().change([](UserBean &user) { user.canPublish = true; });
    waitFor(page.logic().onUpload());
    SignedInUser::instance().change([](UserBean &user) { user.canPublish = false; });
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].page, "upload");
    EXPECT_TRUE(handed[0].bean.editCoverData);
    EXPECT_TRUE(handed[0].bean.printData);
}

TEST_F(NewTemplateActions, LabelSettingsReachTheRecordAndTheEditor)
{
    NewTemplatePage &page = open(storedLabel());
    MivoraController &editor = page.state().controller();
    page.state().buttonDelegate->onPressedLabelSetting(editor);
    settle();
    ASSERT_TRUE(checkTemplateAddDialog());
    TemplateBean changed = storedLabel();
    changed.title = "Round";
    changed.type = 1;
    changed.width = changed.height = 40;
    changed.column_count = 3;
    changed.column_gap = 4;
    changed.shape_id = "c1";
    changed.background_color = "ff00ff00";
    // Derives the shape from the type just set, here CIRCLE from 1, so it has to come after the
    // type.
    changed.typeToShape();
    // Dismissing with a record acts as confirming the dialog; the tab must then write the values
    // both to its record and to the live editor.
    dismissTemplateAddDialog(changed);
    settle();
    const TemplateBean &record = page.state().templateBean;
    EXPECT_EQ(record.title, "Round");
    EXPECT_EQ(record.shape, "CIRCLE");
    EXPECT_EQ(record.column_count, 3);
    EXPECT_TRUE(editor.circular);
    EXPECT_EQ(editor.columnCount, 3);
    EXPECT_EQ(editor.columnSpacing, 4);
    EXPECT_EQ(editor.templateShapeId, "c1");
    EXPECT_EQ(editor.title, "Round");
    // The text puts alpha first: ff, 00, ff, 00 is opaque with no red, full green and no blue.
    EXPECT_EQ(editor.backgroundColor, QColor(0, 255, 0));
    // The canvas is measured in points, so its width is converted back before it is compared with
    // 40 mm.
    EXPECT_DOUBLE_EQ(MvEditorUnits::ptToMM(editor, editor.canvasSize.width()), 40);
    EXPECT_FALSE(page.logic().isOld()) << "a new title counts as a change";
}

// The label settings dialog holds the keyboard while it is open: Tab and Shift+Tab go round its own controls,
// a key meant for the editor beneath reaches nothing there, and Escape closes it as its close button does,
// leaving the label as it was; the keyboard then goes back to the editor's field.
TEST_F(NewTemplateActions, DialogKeyboardStaysInTheLabelSettingsAndEscapeChangesNothing)
{
    // Puts the real settings page in place of the bare label from SetUp, because this test needs
    // its fields. TearDown restores the registry.
    TemplateCustomPage::installPage(appContext());
    NewTemplatePage &page = open(storedLabel());
    MivoraController &editor = page.state().controller();
    const QSizeF sizeBefore = editor.canvasSize;
    page.setGeometry(host->rect());
    page.show();
    // Qt reports a focus widget only for the active window, so the host has to be shown and active
    // before any focus check means something.
    host->activateWindow();
    QApplication::setActiveWindow(host.get());
    settle();
    QLineEdit *behind = nullptr;
    for (QLineEdit *field : page.findChildren<QLineEdit *>())
        if (!behind && field->isVisible() && field->isEnabled())
            behind = field;
    ASSERT_NE(behind, nullptr);
    behind->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), behind);
    // Kept to prove later that typing did not reach the field.
    const QString behindText = behind->text();

    page.state().buttonDelegate->onPressedLabelSetting(editor);
    settle();
    auto *dialog = top<TemplateCustomPage>();
    ASSERT_NE(dialog, nullptr);
    // (The editor's field committed what it showed as it lost the keyboard.)
    const TemplateBean before = page.state().templateBean;
    const auto inDialog = [dialog] {
        QWidget *focus = QApplication::focusWidget();
        return focus && dialog->isAncestorOf(focus);
    };
    EXPECT_TRUE(inDialog()) << "the dialog takes the keyboard as it opens";
    QSet<QWidget *> visited;
    // Twenty steps forward and twenty back, each sent to whichever widget holds the keyboard at
    // that moment, so a single step out of the dialog stops the test.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, i < 20 ? Qt::NoModifier : Qt::ShiftModifier);
        ASSERT_TRUE(inDialog()) << "Tab " << i;
        visited << QApplication::focusWidget();
    }
    EXPECT_GE(visited.size(), 3) << "Tab goes round the dialog's fields";
    // Sent straight to the field beneath, not through the focus, so the dialog has to block keys
    // and not merely hold the keyboard.
    QTest::keyClicks(behind, QStringLiteral("9"));
    EXPECT_EQ(behind->text(), behindText) << "nothing beneath takes a key";
    EXPECT_TRUE(inDialog());

    // Something typed into the dialog, then Escape: closed, and the label unchanged.
    auto *typed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The focus may have ended on something other than a text field; the typing is skipped then
    // and Escape is still tested.
    if (typed)
        QTest::keyClicks(typed, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(checkTemplateAddDialog());
    EXPECT_EQ(top<TemplateCustomPage>(), nullptr);
    // Refers to the tab's live record, whereas before is a copy, so the comparison below can see a
    // change.
    const TemplateBean &after = page.state().templateBean;
    EXPECT_EQ(std::tuple(after.title, after.width, after.height, after.column_count, after.shape_id),
              std::tuple(before.title, before.width, before.height, before.column_count, before.shape_id));
    EXPECT_EQ(editor.canvasSize, sizeBefore);
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

TEST_F(NewTemplateActions, APanelChangeWritesTheRecordAndIsAnUnsavedChange)
{
    NewTemplatePage &page = open(storedLabel());
    page.logic().writeOldData();
    page.logic().writeNewData();
    // Noting the content is delayed, so the test's clock is moved past the delay; otherwise the
    // later check could not tell the panel's change from the initial state.
    clock->advance(NewTemplateLogic::preEditDelayMs);
    settle();
    ASSERT_TRUE(page.logic().isOld());
    MivoraController &editor = page.state().controller();
    MivoraTemplateUpdate wider;
    wider.size = QSizeF(60, 30);
    // The same four bytes come back as the text "ff102030" in the record, alpha first.
    wider.backgroundColor = QColor::fromRgba(0xFF102030);
    editor.updateTemplate(wider);
    // Changing the editor alone leaves the record as it was; this call carries the size and colour
    // over.
    page.state().buttonDelegate->templateSettingsChange(editor);
    // The delay applies to this change as well, so isOld() is asked only once it has run out.
    clock->advance(NewTemplateLogic::preEditDelayMs);
    settle();
    const TemplateBean &record = page.state().templateBean;
    EXPECT_DOUBLE_EQ(record.width, 60);
    EXPECT_EQ(record.background_color, "ff102030");
    EXPECT_EQ(record.type, 0);
    EXPECT_FALSE(page.logic().isOld()) << "closing would lose the new size and colour";
}

TEST_F(NewTemplateActions, TheRecentMenuListsTwentyNewestFirstAndOpensByTheMenusIndex)
{
    // A base this large keeps the inserted files ahead of entries stamped with the present time in
    // milliseconds.
    constexpr qint64 kLater = 4'000'000'000'000;
    // Two more than the menu shows. Stamps rise with the number, so Recent 22 is the newest, and
    // Recent 1 and Recent 2 fall off the end.
    for (int i = 1; i <= 22; ++i) {
        TemplateInsert values;
        values.timestamp = kLater + i;
        ASSERT_GT(LocalTemplates::insert(QStringLiteral("/labels/recent%1.tqz").arg(i),
                                              QStringLiteral("Recent %1").arg(i), 40, 30, values),
                  0);
    }
    NewTemplatePage &page = open(storedLabel());
    ButtonDelegate &buttons = *page.state().buttonDelegate;
    const QStringList titles = buttons.builderRecentlyOpened().result();
    ASSERT_EQ(titles.size(), 20);
    EXPECT_EQ(titles.first(), "Recent 22");
    EXPECT_EQ(titles.last(), "Recent 3");
    // Read after the builder has run, as the menu hands back only an index: position 4 must be
    // Recent 18 in both lists, or a click would open another file.
    EXPECT_EQ(buttons.recentTemplates.at(4).title, titles.at(4));
    EXPECT_EQ(page.state().controller().builderRecentlyOpened().result(), titles) << "the editor's menu asks the tab";
}
