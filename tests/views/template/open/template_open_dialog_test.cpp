// The open-template dialog: one at a time, its tabs kept while switching, and opening a picked template
// document, or refusing one that is no template.
#include "views/template/local/template_list_fixture.h"

#include "app/utils/app_services.h"
#include "views/template/local/template_local_search_util.h"
#include "views/template/open/template_open_local_page.h"
#include "views/template/open/template_open_page.h"

#include "app/bean/template_file.h"
#include "app/utils/share_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/pick_util.h"
#include "design/bn_button.h"
#include "support/wait_until.h"

#include <QFile>

namespace template_open_dialog_test {

// Tests reach the dialog through dialog() and answer its file chooser through pick(), so no real
// file dialog is needed. SetUp installs the dialog's page before the window opens; each test then
// shows the dialog itself.
class TemplateOpenDialog : public TemplateListFixture {
protected:
    void SetUp() override
    {
        TemplateListFixture::SetUp();
        TemplateOpenPage::installPage(AppServices::application());
        openWindow();
    }
    void TearDown() override
    {
        // The dialog goes first, while the base fixture is still up. Clearing the chooser drops
        // the path set by the last pick(), which would otherwise still answer in a later test.
        dismissTemplateOpenDialog();
        PickUtil::setChooser({});
        dialogPages().templateOpen = {};
        TemplateListFixture::TearDown();
    }
    // Looked up afresh on each call and null once the dialog has closed, so a step that may close
    // it needs a new lookup.
    TemplateOpenPage *dialog() { return top<TemplateOpenPage>(); }
    // Picks a file as a user would: the chooser answers with the path at once and onAdd() takes it
    // from there. The dialog must be open, since dialog() is dereferenced, and the chooser stays
    // set after the call.
    void pick(const QString &path)
    {
        PickUtil::setChooser([path](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
        dialog()->onAdd();
        // The file is read on a worker; what it found comes back through the event loop.
        EXPECT_TRUE(waitForWorkers());
        settle();
    }
    // Writing to a name used before replaces the old content. The file is closed on return, so a
    // reader that opens the path afterwards finds all the bytes.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir files;
};

TEST_F(TemplateOpenDialog, OpensOnceOnTheRecentTemplatesAndKeepsATabsSearchAcrossSwitches)
{
    addTemplate(QStringLiteral("shelf"));
    addTemplate(QStringLiteral("crate"));
    showTemplateOpenDialog();
    settle();
    TemplateOpenPage *shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(TemplateOpenPage::kWidth, TemplateOpenPage::kHeight));
    showTemplateOpenDialog();
    settle();
    EXPECT_EQ(dialog(), shown) << "a second open shows nothing more";
    EXPECT_EQ(shown->currentIndex(), 0);
    EXPECT_EQ(shown->tab(1), nullptr) << "the cloud tab starts when first shown";

    auto *local = qobject_cast<TemplateOpenLocalPage *>(shown->tab(0));
    ASSERT_NE(local, nullptr);
    waitLoaded({local->pageUtil()});
    // Two templates are listed and the search matches one, so a tab that lost its search would
    // show both titles at the end.
    local->searchUtil()->onSearch(QStringLiteral("crate"));
    waitLoaded({local->searchUtil()->pageUtil});
    click(shown->menuEntry(1));
    settle();
    EXPECT_EQ(shown->currentIndex(), 1);
    ASSERT_NE(shown->tab(1), nullptr);
    click(shown->menuEntry(0));
    settle();
    EXPECT_EQ(shown->tab(0), local) << "the tab is kept";
    EXPECT_EQ(local->searchUtil()->searchText, QStringLiteral("crate"));
    EXPECT_EQ(titles(*local->searchUtil()->pageUtil), QStringList({"crate"}));
}

TEST_F(TemplateOpenDialog, APickedDocumentOpensInATabAndIsListedFirst)
{
    addTemplate(QStringLiteral("older"));
    TemplateBean document;
    document.title = QStringLiteral("inside");
    document.width = 60;
    document.height = 40;
    document.editJsonString = QByteArrayLiteral("{}");
    // The file's name differs from the title stored in it, so the checks below show that the tab
    // and the list go by the file: "Picked label", not "inside".
    const QString path = files.filePath(QStringLiteral("Picked label.tqz"));
    ASSERT_TRUE(TemplateFile::write(path, document));
    showTemplateOpenDialog();
    settle();
    auto *local = qobject_cast<TemplateOpenLocalPage *>(dialog()->tab(0));
    waitLoaded({local->pageUtil()});

    // A second list on the same event bus, loaded before the pick. The test does not refresh it
    // again, so its new first row shows that a list already open follows the pick.
    TemplateLocalPageUtil recent(TemplateLocalPageType::main, false, eventBus());
    waitFor(recent.onRefresh());
    const int selectedBefore = selected();
    const int entryBefore = dialog()->currentIndex();
    click(dialog()->menuEntry(2));
    PickUtil::setChooser({});
    settle();
    EXPECT_EQ(dialog()->currentIndex(), entryBefore) << "the file entry leaves the tab as it was";
    EXPECT_EQ(selected(), selectedBefore) << "cancelling the file dialog opens nothing";

    pick(path);
    waitLoaded({&recent});
    EXPECT_EQ(dialog(), nullptr) << "the dialog closes";
    EXPECT_EQ(tabTitles(), QStringList({"Picked label"}));
    EXPECT_EQ(selectedTitle(), QStringLiteral("Picked label"));
    EXPECT_EQ(titles(recent).value(0), QStringLiteral("Picked label"));
    EXPECT_EQ(recent.templates.size(), 2);
}

TEST_F(TemplateOpenDialog, ABrokenDocumentOpensNothingAndAddsNoRow)
{
    addTemplate(QStringLiteral("older"));
    showTemplateOpenDialog();
    settle();
    // Three ways to fail: text that is no JSON, valid JSON that is an array and not an object, and
    // an object cut off inside a string.
    for (const QByteArray &bytes : {QByteArray("not json at all"), QByteArray("[1, 2, 3]"), QByteArray(R"({"title":"cut)")}) {
        SCOPED_TRACE(bytes.toStdString());
        // Emptied each round, so that the exact comparison below allows one toast per file.
        shownToasts.clear();
        const QString path = writeFile(QStringLiteral("broken.tqz"), bytes);
        pick(path);
        ASSERT_NE(dialog(), nullptr) << "the dialog stays open";
        EXPECT_TRUE(tabTitles().isEmpty());
        // Damaged, with the reader's own reason, not a request to pick another kind of file.
        const TemplateFile::Fault fault = TemplateFile::read(path).fault;
        EXPECT_NE(fault, TemplateFile::Fault::none);
        EXPECT_EQ(shownToasts, QStringList({ShareUtil::unopenableMessage(path, TemplateFile::faultKey(fault))}));
        // One sentence naming the file; the parser's quote of where it stopped stays in the log.
        EXPECT_TRUE(shownToasts.value(0).startsWith(tr("hint_template_unreadable") + QStringLiteral(": broken.tqz")));
        EXPECT_FALSE(shownToasts.value(0).contains(QStringLiteral("last read")));
        // Only "older" was added, so a count of 1 means the broken file left no row.
        EXPECT_EQ(LocalTemplates::query(1, {}).size(), 1);
    }
    // A file of another kind still asks for a template file.
    shownToasts.clear();
    pick(writeFile(QStringLiteral("notes.txt"), QByteArray("hello")));
    EXPECT_EQ(shownToasts, QStringList({tr("hint_tqz_pick_type")}));
}

TEST_F(TemplateOpenDialog, ATemplateChosenInTheDialogClosesItAndOpensInATab)
{
    addTemplate(QStringLiteral("shelf"));
    showTemplateOpenDialog();
    settle();
    auto *local = qobject_cast<TemplateOpenLocalPage *>(dialog()->tab(0));
    waitLoaded({local->pageUtil()});
    // Row 0 is "shelf", the only template added. The tap is handed to the list directly, without a
    // mouse click.
    local->pageUtil()->onTapScene(0);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(tabTitles(), QStringList({"shelf"}));
}

} // namespace template_open_dialog_test
