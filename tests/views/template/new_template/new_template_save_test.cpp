// An editor tab's saves with real files, the real database and the local API server: title clashes,
// files inside and outside the application's folder, failures that keep the tab changed, exported
// pictures and the cloud save as.
#include "new_template_fixture.h"
#include "support/wait_until.h"

#include "api_server/api_server.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/cache/settings.h"
#include "app/utils/template_util.h"
#include "app/bean/template_file.h"
#include "app/sqlite_reader.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/share_util.h"
#include "app/utils/user_util.h"
#include "support/api_server_fixture.h"
#include "support/file_permissions_held.h"
#include "support/png_bytes.h"
#include "vevuzevido/doc_test_node.h"
#include "views/dialog/dialog_registry.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPdfDocument>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <sys/mount.h>

namespace {

using Json = nlohmann::ordered_json;

// Used both to script the server's answers and to pick the recorded requests in modifies(), so the
// two cannot drift apart.
constexpr const char *modifyPath = "/api/v1/template/modify";
// Renders and uploads on a busy machine can take long; a passing test never waits this long.
constexpr int kWaitMs = 60000;

// TAGWELL_FIXTURES has to be set before the tests run. Without it the path starts at the root, and
// fileBytes() then gives empty bytes instead of an error.
QString fixturePath(const char *name)
{
    return qEnvironmentVariable("TAGWELL_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

// A file that cannot be opened reads as empty bytes, so a missing file and an empty one look the
// same to callers.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A node whose document cannot be written.
class UnwritableNode : public DocTestNode {
public:
    using DocTestNode::DocTestNode;
    // The exception comes from one element in the middle of writing the document, which makes the
    // export of the whole label fail.
    nlohmann::ordered_json toJson() const override { throw std::runtime_error("unwritable node"); }
    // The copy has to throw as well, so that it makes no difference whether a save writes the node
    // itself or a copy of it.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs & = {}) const override
    {
        return std::make_shared<UnwritableNode>(code(), size, argsOf(*this), text);
    }
};

// Editor tabs whose saves write the real template folder and database, with the local API server for the
// cloud; the rename question is answered positively unless a test says otherwise.
class NewTemplateSave : public NewTemplateFixture {
protected:
    // Every test starts with an empty template table and an empty template folder, since title
    // clashes and the expected rows depend on what is already there. The database is opened before
    // the DELETE, which needs the table to exist, and the server starts with a sink that collects
    // the messages shown to the user in `toasts`.
    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        answer = BNDialogButtonType::positive;
        ASSERT_TRUE(server.serveApp([this](const QString &text) { toasts << text; }));
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        SqliteFile(database()).exec("DELETE FROM \"template\"");
        CacheHelper::deleteDataDirectory(LocalTemplates::fileDir());
        // Records the titles announced for upload, in order. The subscription is a member so that
        // it lasts for the whole test.
        added = eventBus().on<TemplateUtilAddEvent>([this](const TemplateUtilAddEvent &e) { uploads << e.data->title; });
    }
    // The save chooser is static, and the tests' lambdas capture their locals by reference, so it
    // is reset before anything could call it after those locals are gone.
    void TearDown() override
    {
        PickUtil::setSaveChooser({});
        server.releaseApp();
        NewTemplateFixture::TearDown();
    }

    static QString database() { return CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db"); }

    // A new 40 x 30 mm label with red and black text.
    static TemplateBean label(const QString &title)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = 40;
        bean.height = 30;
        bean.editJsonString = fileBytes(fixturePath("vevuzevido/two_colour_label.json"));
        return bean;
    }

    // The logic belongs to its page, which the fixture keeps in `pages`, so the reference holds as
    // long as the page stays in that list.
    NewTemplateLogic &openTab(const TemplateBean &bean) { return open(bean).logic(); }

    bool save(NewTemplateLogic &logic) { return awaited(logic.onSave()); }

    // waitFor() comes first because result() on an unfinished future blocks the calling thread.
    // Futures without a value go to waitFor() directly, as there is no result to return.
    template <class T>
    T awaited(const QFuture<T> &future)
    {
        waitFor(future, kWaitMs);
        return future.result();
    }

    // Title, file name, cloud id and cloud state of every row, by id.
    std::vector<std::string> rows()
    {
        std::vector<std::string> listed;
        // NULL columns become empty text, so each row has the same four parts: a local label
        // titled X reads "X | X.tqz |  | 0", with nothing where the cloud id would be. Ordering by
        // id makes the expected lists follow the order of registration.
        for (const auto &row : SqliteFile(database()).rows(
                 "SELECT title, fileName, IFNULL(netId, ''), saveNet FROM \"template\" ORDER BY id"))
            listed.push_back(row[0].value_or("") + " | " + row[1].value_or("") + " | " + row[2].value_or("") + " | "
                             + row[3].value_or(""));
        return listed;
    }

    // Expected messages go through the same lookup as the application's, so the tests compare keys
    // and not the wording of one language.
    static QString text(const char *key) { return LocaleTextUtil::text(QString::fromLatin1(key)); }

    TestApiServer server;
    QStringList uploads;
    EventSubscription added;
};

// The proposal appends "(2)" to the last title tried and does not count up. The second X finds X
// taken and proposes X(2); the third finds X and X(2) taken and proposes X(2)(2).
TEST_F(NewTemplateSave, ClashingTitlesProposeX2ThenX22WithRealFiles)
{
    NewTemplateLogic &first = openTab(label(QStringLiteral("X")));
    ASSERT_TRUE(save(first));
    EXPECT_TRUE(first.isOld());

    NewTemplateLogic &second = openTab(label(QStringLiteral("X")));
    ASSERT_TRUE(save(second));
    // One question in all: the first save found its title free and asked nothing.
    EXPECT_EQ(questions, QStringList{text("dialog_save_template_rename") + QStringLiteral("“X(2)?”")});
    EXPECT_EQ(second.state().templateBean.title, "X(2)");

    // Declined: nothing more happens, and the tab keeps its title.
    answer = BNDialogButtonType::negative;
    toasts.clear();
    NewTemplateLogic &third = openTab(label(QStringLiteral("X")));
    EXPECT_FALSE(save(third));
    // value() gives an empty string when there was no second question, so a missing one fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(questions.value(1), text("dialog_save_template_rename") + QStringLiteral("“X(2)(2)?”"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(third.state().templateBean.title, "X");

    EXPECT_EQ(rows(), (std::vector<std::string>{"X | X.tqz |  | 0", "X(2) | X(2).tqz |  | 0"}));
    EXPECT_TRUE(TemplateFile::read(LocalTemplates::filePath(QStringLiteral("X(2)"))).bean);
    // The static helper gives the same proposal for the folder as the dialog did, since the
    // declined save left the folder as it was.
    EXPECT_EQ(NewTemplateLogic::renameTitle(QStringLiteral("X"), LocalTemplates::fileDir()), "X(2)(2)");
}

// Covers a label that already has a file and is then renamed to a taken title: the save must go to
// the proposed title's file, neither to the clashing one nor to the label's previous one.
TEST_F(NewTemplateSave, AcceptedProposalWritesTheNewTitlesOwnFile)
{
    NewTemplateLogic &shelf = openTab(label(QStringLiteral("Shelf")));
    ASSERT_TRUE(save(shelf));
    NewTemplateLogic &other = openTab(label(QStringLiteral("Other")));
    ASSERT_TRUE(save(other));
    const QByteArray otherFile = fileBytes(LocalTemplates::filePath(QStringLiteral("Other")));

    // Renamed to a taken title: the proposal gets its own file, and "Other.tqz" keeps its template.
    other.state().templateBean.title = QStringLiteral("Shelf");
    // The title was set directly on the bean; writeNewData() has the tab take the change up, so
    // that the next save has something to write.
    other.writeNewData();
    ASSERT_TRUE(save(other));
    EXPECT_EQ(other.state().filePath, LocalTemplates::filePath(QStringLiteral("Shelf(2)")));
    EXPECT_EQ(fileBytes(LocalTemplates::filePath(QStringLiteral("Other"))), otherFile);
    // The accepted proposal registers a third row. The row for "Other" stays, matching its file,
    // which is compared byte by byte above.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Shelf | Shelf.tqz |  | 0", "Other | Other.tqz |  | 0",
                                                "Shelf(2) | Shelf(2).tqz |  | 0"}));
}

TEST_F(NewTemplateSave, OnlyFilesInTheApplicationsFolderQueueForUpload)
{
    QTemporaryDir outside;
    TemplateBean opened = label(QStringLiteral("Desk"));
    opened.db_filePath = outside.filePath(QStringLiteral("Desk.tqz"));
    // Registers the outside file before any tab opens it, as its first row, which is why Desk is
    // listed before Shelf at the end.
    auto registered = ShareUtil::createTemplate(opened.db_filePath, QString::fromUtf8(TemplateFile::encode(opened)));
    ASSERT_TRUE(registered);
    // The document is put on the returned bean here, so that the tab opens with content whatever
    // createTemplate() gives back.
    registered->editJsonString = opened.editJsonString;

    NewTemplateLogic &desk = openTab(*registered);
    NewTemplateLogic &shelf = openTab(label(QStringLiteral("Shelf")));
    // Two rounds cover a first save and a save over an existing file. Shelf is announced in both,
    // Desk in neither, and four saves still leave two rows.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(save(desk));
        ASSERT_TRUE(save(shelf));
    }
    EXPECT_EQ(uploads, QStringList({"Shelf", "Shelf"}));
    EXPECT_TRUE(desk.isOld());
    EXPECT_TRUE(TemplateFile::read(opened.db_filePath).bean->editJsonString);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Desk | Desk.tqz |  | 0", "Shelf | Shelf.tqz |  | 0"}));
}

// The titles try to climb out of the folder, to name a subfolder, and to be the parent folder
// itself.
TEST_F(NewTemplateSave, TitlesWithPathSeparatorsSaveInsideTheTemplateFolder)
{
    const QDir folder(LocalTemplates::fileDir());
    for (const char *title : {"../../escape", "a/b", ".."}) {
        SCOPED_TRACE(title);
        NewTemplateLogic &logic = openTab(label(QString::fromUtf8(title)));
        ASSERT_TRUE(save(logic));
        const QFileInfo written(logic.state().filePath);
        // Comparing the direct parent catches more than an escape: "a/b" written as b in a
        // subfolder a would fail too.
        EXPECT_EQ(written.absoluteDir(), folder);
        EXPECT_TRUE(written.isFile());
    }
}

TEST_F(NewTemplateSave, AnUnwritableFolderFailsAndTheTabStaysChanged)
{
    // A file where the template folder should be: nothing can be written into it.
    const QString folder = LocalTemplates::fileDir();
    // The folder is replaced by a plain file of the same name. Unlike a mode without write
    // permission, this stops even a privileged user from creating files below it.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    NewTemplateLogic &logic = openTab(label(QStringLiteral("Blocked")));
    // Gives the tab a change, so that isOld() being false after the save shows the change is still
    // pending.
    logic.state().templateBean.column_count = 2;
    logic.writeNewData();
    EXPECT_FALSE(save(logic));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.front().startsWith(text("failure_save") + QStringLiteral(": "))) << "with the reason";
    // The separator takes two characters, so a length above the prefix plus four means at least
    // three characters of actual reason.
    EXPECT_GT(toasts.front().size(), text("failure_save").size() + 4);
    EXPECT_FALSE(logic.isOld());
    EXPECT_TRUE(rows().empty());
    // No record id may remain after a failed save, or the tab would point to a row that was never
    // written.
    EXPECT_TRUE(logic.state().templateBean.db_id.isEmpty());

    // The folder is put back as a directory, because later tests write into the same place.
    QFile::remove(folder);
    QDir().mkpath(folder);
}

// Two causes, each with its own message: a folder without write permission, then a full disk. The
// second needs a mount and is skipped where that is refused; by then the first has been checked.
TEST_F(NewTemplateSave, AFailedWriteNamesItsCauseAndWhatWasNotKept)
{
    const QString folder = LocalTemplates::fileDir();
    // Builds the expected message from the cause and the title. The two-argument arg() fills both
    // places in one pass, so a place marker inside the title would not be filled by mistake.
    const auto said = [](const char *cause, const QString &title) {
        return text("failure_save_because").arg(text(cause), text("failure_not_kept_label").arg(title));
    };
    {
        NewTemplateLogic &logic = openTab(label(QStringLiteral("Locked out")));
        // Starts as true, so the check below passes only when the save itself answered false.
        bool saved = true;
        {
            const FilePermissionsHeld held;
            // The owner may still list and enter the folder but not create files in it. The write
            // permission is given back right after the save, since the second half and later tests
            // use the same folder.
            ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            saved = save(logic);
        }
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(saved);
        EXPECT_EQ(toasts, QStringList{said("failure_write_not_writable", QStringLiteral("Locked out"))});
    }

    // A full disk: the template folder on a small file system of its own, filled up first.
    toasts.clear();
    // The mount covers the real folder, so the application's usual path leads to a file system of
    // 64 KiB without any change to the code under test.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no file system can be mounted here to fill up";
    {
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        // The loop offers 64 blocks of 4096 bytes, 256 KiB for a 64 KiB file system, so it ends at
        // the first short write. Unbuffered mode makes write() report that at once; with a buffer
        // it could claim success for bytes that never reached the disk.
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            for (int i = 0; i < 64 && filler.write(QByteArray(4096, 'x')) == 4096; ++i) {
            }
    }
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Full")));
    // The result is kept and judged after the unmount, so the small file system is gone before any
    // check runs. The detaching unmount also works while a file on it is still open.
    const bool saved = save(logic);
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    EXPECT_FALSE(saved);
    EXPECT_EQ(toasts, QStringList{said("failure_write_disk_full", QStringLiteral("Full"))});
}

TEST_F(NewTemplateSave, ALabelThatCannotBeExportedSaysSoAndWritesNothing)
{
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Broken")));
    // Appended to the open tab instead of being put in the document, because the label has to open
    // normally and fail only when it is written.
    logic.controller().nodes.append(
        std::make_shared<UnwritableNode>(NodeCode::text, QSizeF(10, 10), LabelNodeArgs{}, QStringLiteral("x")));
    EXPECT_FALSE(save(logic));
    // Two messages: the export names the document as the cause, then the save reports its own
    // failure. Neither a row nor a file may follow.
    EXPECT_EQ(toasts, QStringList({QStringLiteral("Template json error"), text("failure_save")}));
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(QFileInfo::exists(LocalTemplates::filePath(QStringLiteral("Broken"))));
}

TEST_F(NewTemplateSave, AnUnreadableLabelSaysWhyAndNoSavePathWritesOverItsFile)
{
    // A label saved once, whose file was then cut short mid-write.
    NewTemplateLogic &first = openTab(label(QStringLiteral("Cut")));
    ASSERT_TRUE(save(first));
    const QString path = first.state().filePath;
    const QString dbId = first.state().templateBean.db_id;
    TemplateBean cut = TemplateFile::read(path).bean.value();
    // Half of the document is no longer valid JSON, while the file around it is written whole. The
    // file therefore still reads as a template, and it is the label inside that cannot be opened.
    cut.editJsonString = cut.editJsonString->left(cut.editJsonString->size() / 2);
    ASSERT_TRUE(TemplateFile::write(path, cut));
    const QByteArray before = fileBytes(path);
    const std::vector<std::string> rowsBefore = rows();
    // The first save announced "Cut" for upload and may have shown messages; both lists are
    // emptied so that the checks below see just what the unreadable label causes.
    uploads.clear();
    toasts.clear();

    // Opened from its database row, so the tab has the stored file as its target and any save that
    // went through would overwrite it.
    std::optional<TemplateBean> stored = CacheDBUtil::queryOneTemplate(dbId, QString());
    ASSERT_TRUE(stored);
    NewTemplatePage &page = open(*stored);
    NewTemplateLogic &logic = page.logic();
    const QString reason = page.state().unreadable;
    EXPECT_TRUE(reason.startsWith(QLatin1String("the document is not JSON"))) << reason.toStdString();
    EXPECT_TRUE(alertText().contains(text("hint_template_unreadable"))) << alertText().toStdString();
    EXPECT_TRUE(alertText().contains(reason));
    // The alert has been read above; it is closed so that it does not stand over the saves that
    // follow.
    overlays().dismiss();
    settle();

    // A plain save, the file write itself, and saving on close or exit all refuse.
    EXPECT_FALSE(save(logic));
    EXPECT_EQ(toasts, QStringList{NewTemplateLogic::unreadableMessage(reason)});
    // Called directly to pass by the checks in onSave(): the write must refuse on its own account.
    EXPECT_FALSE(awaited(logic.saveData(path)));
    page.state().dataSourceChanged = true; // something to save, so closing asks
    answer = BNDialogButtonType::positive;
    EXPECT_FALSE(awaited(logic.checkSaveBack()));
    EXPECT_FALSE(awaited(logic.templateClosed()));
    EXPECT_FALSE(awaited(page.onSave()));
    // Save as writes the chosen file only.
    QTemporaryDir out;
    // The chosen path lies outside the template folder. The copy may be written there because it
    // cannot touch the damaged original, whose bytes could still be recovered.
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &) { return std::optional(out.filePath(QStringLiteral("Kept.tqz"))); });
    waitFor(logic.onSaveAsLocal(), kWaitMs);
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("Kept.tqz"))));

    EXPECT_EQ(fileBytes(path), before) << "the stored file is byte for byte as it was";
    // Compares the first row alone, since save as registers the file it wrote as a further row.
    EXPECT_EQ(rows().front(), rowsBefore.front());
    EXPECT_TRUE(uploads.isEmpty()) << "nothing is queued for the cloud";
}

TEST_F(NewTemplateSave, ElementsOfUnknownKindsAreAnnouncedOnceWhenTheLabelOpens)
{
    TemplateBean bean = label(QStringLiteral("Mixed"));
    Json document = Json::parse(bean.editJsonString->toStdString());
    // Counted before the two unknown elements are added: this is the number of nodes the tab
    // should show.
    const size_t kept = document["templates"].size();
    document["templates"].push_back({{"code", "rectangle"}, {"id", "r1"}});
    // Element codes are case-sensitive: "Text" is not "text", so it counts as unknown and brings
    // the announced number to 2.
    document["templates"].push_back({{"code", "Text"}, {"id", "r2"}});
    bean.editJsonString = QByteArray::fromStdString(document.dump());
    NewTemplatePage &page = open(bean);
    EXPECT_EQ(size_t(page.state().controller().nodes.size()), kept);
    EXPECT_EQ(alertText(), text("hint_template_unknown_kept").replace(QStringLiteral("%s"), QStringLiteral("2")));
    EXPECT_TRUE(page.state().unreadable.isEmpty()) << "the rest of the label saves as usual";
    overlays().dismiss();
    settle();
    // With the first alert dismissed, a second one would now be on top; an empty text shows there
    // was none.
    EXPECT_EQ(alertText(), QString()) << "one message";
}

// A file from a newer version: members this version does not know on the file, the document, the schema and a
// known element, and an element of an unknown kind, all written back as read, with the newer version.
TEST_F(NewTemplateSave, UnknownKindsAndMembersAtEveryLevelAreWrittenBackWithTheirVersion)
{
    Json document = Json::parse(fileBytes(fixturePath("vevuzevido/two_colour_label.json")).toStdString());
    document["future_document"] = {{"layers", 2}};
    document["schema"]["version"] = "009";
    document["schema"]["future_schema"] = "glossy";
    document["templates"][0]["version"] = "009";
    document["templates"][0]["future_member"] = {{"glow", true}};
    const Json hologram = {{"code", "hologram"}, {"id", "h1"}, {"version", "009"}, {"depth", 3}};
    // Placed at index 2, behind the first two elements. When the first element is deleted it has
    // to move to index 1, still right after t2, instead of staying at a fixed position.
    document["templates"].insert(document["templates"].begin() + 2, hologram);
    TemplateBean stored = label(QStringLiteral("Newer"));
    stored.editJsonString = QByteArray::fromStdString(document.dump());
    Json file = Json::parse(TemplateFile::encode(stored).toStdString());
    // Added to the encoded file, not to the bean, to stand for a member outside the document that
    // this version does not know.
    file["future_file"] = "kept";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Newer.tqz"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(file.dump()));
    out.close();

    TemplateFile::ReadResult read = TemplateFile::read(path);
    ASSERT_TRUE(read.bean);
    // Sets the file as the label's target, so that the save goes back to it and the result can be
    // read from the same path.
    read.bean->db_filePath = path;
    NewTemplatePage &page = open(*read.bean);
    EXPECT_EQ(alertText(), text("hint_template_unknown_kept").replace(QStringLiteral("%s"), QStringLiteral("1")));
    overlays().dismiss();
    settle();
    edit(page.state().controller()); // the first element goes: its members go with it
    ASSERT_TRUE(save(page.logic()));

    const Json saved = Json::parse(fileBytes(path).toStdString());
    EXPECT_EQ(saved.value("future_file", ""), "kept");
    const Json written = Json::parse(saved.value("editJsonString", ""));
    EXPECT_EQ(written["future_document"], document["future_document"]);
    EXPECT_EQ(written["schema"]["future_schema"], "glossy");
    EXPECT_EQ(written["schema"]["version"], "009");
    // One element fewer than the document had: the deleted first one. The unknown element still
    // counts, although the tab never showed it as a node.
    ASSERT_EQ(written["templates"].size(), document["templates"].size() - 1);
    EXPECT_EQ(written["templates"][1], hologram) << "after the element that stood before it";
    EXPECT_EQ(written["templates"][0]["id"], "t2");

    // Saved again with the first element kept, its members and version stay too.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Writes the original content again, because the save above removed the first element, and
    // this pass has to start with it in place.
    out.write(QByteArray::fromStdString(file.dump()));
    out.close();
    TemplateFile::ReadResult again = TemplateFile::read(path);
    ASSERT_TRUE(again.bean);
    again.bean->db_filePath = path;
    NewTemplatePage &second = open(*again.bean);
    overlays().dismiss();
    settle();
    // A change to the label's settings leaves all elements alone, so the file is saved while each
    // element keeps its place: the unknown one is back at index 2.
    second.state().templateBean.column_count = 2;
    second.logic().writeNewData();
    ASSERT_TRUE(save(second.logic()));
    const Json resaved = Json::parse(Json::parse(fileBytes(path).toStdString()).value("editJsonString", ""));
    EXPECT_EQ(resaved["templates"][0]["future_member"], document["templates"][0]["future_member"]);
    EXPECT_EQ(resaved["templates"][0]["version"], "009");
    EXPECT_EQ(resaved["templates"][1]["version"], "004") << "an element as this version wrote it keeps its own";
    EXPECT_EQ(resaved["templates"][2], hologram);
    EXPECT_EQ(Json::parse(fileBytes(path).toStdString()).value("future_file", ""), "kept");
}

// A label from a newer version (an element of an unknown kind, unknown members on a known element, inside its
// offset and inside the label's size) has nothing to ask at close, neither the tab's close nor the exit: after
// it opens, after a save, and after it is opened again from the file that save wrote.
TEST_F(NewTemplateSave, UnknownContentUnchangedAfterOpeningSavingAndReopening)
{
    Json document = Json::parse(fileBytes(fixturePath("vevuzevido/two_colour_label.json")).toStdString());
    document["schema"]["size"]["x_future_size"] = {{"unit", "pt"}};
    document["templates"][0]["future_member"] = {{"glow", true}};
    document["templates"][0]["offset"]["x_future_offset"] = 7.5;
    const Json hologram = {{"code", "hologram"}, {"id", "h1"}, {"depth", 3}};
    document["templates"].insert(document["templates"].begin() + 2, hologram);
    TemplateBean stored = label(QStringLiteral("Newer"));
    stored.editJsonString = QByteArray::fromStdString(document.dump());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Newer.tqz"));
    ASSERT_TRUE(TemplateFile::write(path, stored));
    // Reads the file anew each time, so that a reopened tab depends on what was written and not on
    // state from an earlier tab. Failure is reported with EXPECT, as the ASSERT macros return
    // without a value and cannot be used in a lambda that returns a reference.
    const auto openFile = [&]() -> NewTemplatePage & {
        TemplateFile::ReadResult read = TemplateFile::read(path);
        EXPECT_TRUE(read.bean) << read.error.toStdString();
        read.bean->db_filePath = path;
        NewTemplatePage &page = open(*read.bean);
        overlays().dismiss(); // the notice of the element kept unshown
        settle();
        return page;
    };
    // A true result from checkSaveBack() would not be enough, since a question answered with yes
    // and followed by a save could give it too. The questions are therefore emptied first and must
    // still be empty afterwards.
    const auto nothingToAsk = [&](NewTemplatePage &page, const char *when) {
        SCOPED_TRACE(when);
        questions.clear();
        EXPECT_TRUE(awaited(page.isOld())) << "the exit has nothing to ask";
        EXPECT_TRUE(awaited(page.logic().checkSaveBack())) << "closing the tab has nothing to ask";
        EXPECT_EQ(questions, QStringList());
    };

    NewTemplatePage &page = openFile();
    nothingToAsk(page, "opened");
    // A change of the label's settings, so that the save writes the file.
    page.state().templateBean.column_count = 2;
    page.logic().writeNewData();
    // Confirms that the settings change registered; otherwise the save below might have nothing to
    // write, and the check after it would prove little.
    EXPECT_FALSE(awaited(page.isOld()));
    ASSERT_TRUE(save(page.logic()));
    nothingToAsk(page, "saved");

    const Json written = Json::parse(Json::parse(fileBytes(path).toStdString()).value("editJsonString", ""));
    EXPECT_EQ(written["templates"][2], hologram);
    EXPECT_EQ(written["templates"][0]["future_member"], document["templates"][0]["future_member"]);
    EXPECT_EQ(written["templates"][0]["offset"]["x_future_offset"], 7.5);
    EXPECT_EQ(written["schema"]["size"]["x_future_size"], document["schema"]["size"]["x_future_size"]);

    // Opens the file that the save wrote, which shows that the unknown members do not make the
    // label look changed after a full round trip.
    NewTemplatePage &reopened = openFile();
    nothingToAsk(reopened, "reopened");
    // The counterpart to the checks above: isOld() must still turn false on a real edit, so
    // ignoring unknown content has not hidden actual changes.
    edit(reopened.state().controller());
    EXPECT_FALSE(awaited(reopened.isOld())) << "an edit is still a change";
}

// The name chosen in the dialog decides the registered title: "Shelf.tqz" is offered, "Aisle
// 4.tqz" is chosen, and the row says Aisle 4.
TEST_F(NewTemplateSave, SaveAsTemplateFileRegistersTheChosenFileUnderItsName)
{
    QTemporaryDir out;
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Shelf")));
    QString offered;
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) {
        offered = request.fileName;
        return std::optional(out.filePath(QStringLiteral("Aisle 4.tqz")));
    });
    waitFor(logic.onSaveAsLocal(), kWaitMs);
    EXPECT_EQ(offered, "Shelf.tqz");
    EXPECT_EQ(toasts, QStringList{text("success_save")});
    EXPECT_EQ(rows(), std::vector<std::string>{"Aisle 4 | Aisle 4.tqz |  | 0"});
    const auto written = TemplateFile::read(out.filePath(QStringLiteral("Aisle 4.tqz")));
    ASSERT_TRUE(written.bean);
    EXPECT_FALSE(written.bean->editJsonString.value_or(QByteArray()).isEmpty());
    // The file carries a cover picture besides the document, even though the label was opened
    // without one.
    EXPECT_TRUE(written.bean->editCoverData);
    EXPECT_TRUE(logic.isOld());
    // The chosen file lies outside the template folder, so it is registered but not announced for
    // upload.
    EXPECT_TRUE(uploads.isEmpty());
}

TEST_F(NewTemplateSave, SaveAsATemplateFileOrAPictureThatCannotBeWrittenSaysWhy)
{
    // A file where the chosen folder should be: nothing can be written there, as on a full or lost disk.
    QTemporaryDir out;
    QFile blocker(out.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Shelf")));
    // Makes the tab changed beforehand; without an edit, the check at the end that it is still
    // changed would say nothing.
    edit(logic.controller());
    // Keeps the offered file name and puts it below the blocker, which is a file, so no directory
    // can exist there for any of the formats.
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) {
        return std::optional(out.filePath(QStringLiteral("blocked/") + request.fileName));
    });
    // Functions, not futures: each save starts inside the loop, after the messages of the one
    // before have been cleared. The argument of onSaveAsFile() picks the format, 0 for PNG, 1 for
    // JPEG and 2 for PDF.
    const std::vector<std::pair<const char *, std::function<QFuture<void>()>>> saves = {
        {"template file", [&] { return logic.onSaveAsLocal(); }},
        {"PNG", [&] { return logic.onSaveAsFile(0); }},
        {"JPEG", [&] { return logic.onSaveAsFile(1); }},
        {"PDF", [&] { return logic.onSaveAsFile(2); }},
    };
    for (const auto &[name, start] : saves) {
        toasts.clear();
        waitFor(start(), kWaitMs);
        ASSERT_EQ(toasts.size(), 1) << name;
        EXPECT_TRUE(toasts.front().startsWith(text("failure_save") + QStringLiteral(": "))) << name << ": "
                                                                                          << toasts.front().toStdString();
        // The message stays on one line, so a reason of several lines must not be passed on as it
        // came.
        EXPECT_FALSE(toasts.front().contains('\n')) << name;
    }
    EXPECT_FALSE(logic.isOld()) << "nothing was saved";
    EXPECT_TRUE(rows().empty());
    PickUtil::setSaveChooser({});
}

TEST_F(NewTemplateSave, PicturesAreWrittenAsPngJpegAndAPdfPageOfTheCoversPixels)
{
    QTemporaryDir out;
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Picture")));
    QStringList offered;
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) {
        offered << request.fileName;
        return std::optional(out.filePath(request.fileName));
    });
    // The three kinds are run one after the other, so the offered names arrive in a fixed order,
    // each with the extension of its format.
    for (int kind : {0, 1, 2})
        waitFor(logic.onSaveAsFile(kind), kWaitMs);
    EXPECT_EQ(offered, QStringList({"Picture.png", "Picture.jpg", "Picture.pdf"}));

    const QImage png = QImage::fromData(fileBytes(out.filePath(QStringLiteral("Picture.png"))), "PNG");
    // 480 x 360 pixels for a label of 40 x 30 mm is 12 pixels per millimetre.
    EXPECT_EQ(png.size(), QSize(480, 360));
    const QByteArray jpeg = fileBytes(out.filePath(QStringLiteral("Picture.jpg")));
    // These three bytes open every JPEG file; they prove the format itself, not just the
    // extension.
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    // The rounded corner, transparent in the cover, is white in the JPEG.
    EXPECT_GT(qGray(QImage::fromData(jpeg, "JPG").pixel(0, 0)), 240);

    QPdfDocument pdf;
    pdf.load(out.filePath(QStringLiteral("Picture.pdf")));
    ASSERT_EQ(pdf.pageCount(), 1);
    // The PDF page has as many points as the cover has pixels, one point per pixel.
    EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(480, 360));
    // Unlike saving a template file, exporting a picture says nothing when it succeeds.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(NewTemplateSave, APdfOfAPictureIsOnePageOfItsPixelsInPoints)
{
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Pdf")));
    // The picture's proportions, 3 to 2, differ from the label's 4 to 3, so a page sized by the
    // label instead of the picture would be noticed.
    const QByteArray png = pngBytes(solidImage({1200, 800}, Qt::blue));
    struct Case {
        QByteArray bytes;
        QSize points;
    };
    // Bytes that are no picture give a page of four points per millimetre of the 40 x 30 mm label.
    for (const Case &c : {Case{png, {1200, 800}}, Case{"not a picture", {160, 120}}}) {
        // Declared before the document that reads from it, so that it is destroyed after it. The
        // data is set before opening, as setData() has no effect on an open buffer.
        QBuffer pdfBytes;
        pdfBytes.setData(logic.imageToPdf(c.bytes));
        pdfBytes.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&pdfBytes);
        ASSERT_EQ(pdf.pageCount(), 1);
        EXPECT_EQ(pdf.pagePointSize(0).toSize(), c.points);
    }
}

// --- Cloud save as ---

class NewTemplateSaveNet : public NewTemplateSave {
protected:
    // Signing in comes second because it needs the server that the base SetUp() starts.
    void SetUp() override
    {
        NewTemplateSave::SetUp();
        server.signInByToken(QStringLiteral("ann"));
    }

    // The cloud save as with `name` typed into the title dialog.
    void saveAsNet(NewTemplateLogic &logic, const QString &name)
    {
        // The future stays unfinished while the title dialog is open, so the dialog has to be
        // answered while waiting. The timer looks for it every 5 ms from the event loop that runs
        // during the wait.
        const QFuture<void> saving = logic.onSaveAsNet();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (checkTemplateTitleDialog())
                dismissTemplateTitleDialog(name);
        });
        // The timer is local: its destruction at the end of the function ends the polling, so the
        // lambda cannot run after `name` is gone.
        poll.start(5);
        waitFor(saving, kWaitMs);
    }

    // The bodies in the order they arrived. The ordered JSON type keeps the members in the order
    // they were sent, which the check of the keys relies on.
    QList<Json> modifies()
    {
        QList<Json> bodies;
        for (const RecordedRequest &request : server.requests(QLatin1String(modifyPath)))
            bodies << Json::parse(request.body.toStdString());
        return bodies;
    }
    // Files the server stored from uploads.
    QStringList stored()
    {
        QStringList names;
        // The server keeps other files in the same directory, hence the filter on the uploads
        // path. The iterator promises no order, so the names are sorted before they are compared.
        QDirIterator it(server.dataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/uploads/")))
                names << QFileInfo(path).fileName();
        }
        names.sort();
        return names;
    }
};

TEST_F(NewTemplateSaveNet, SaveAsUploadsEverythingAndRegistersANewCloudTemplateWithALocalCopy)
{
    TemplateBean bean = label(QStringLiteral("Shelf"));
    // Given as bytes, not as a path: this is what makes background.png one of the uploaded files.
    bean.backgroundData = fileBytes(fixturePath("vevuzevido/two_colour_red.png"));
    bean.tagsString = QStringLiteral("food,dry");
    // Opened from the public gallery: the new cloud template is the user's own.
    bean.id = QStringLiteral("gallery-7");
    bean.visibility = QStringLiteral("PUBLIC");
    NewTemplateLogic &logic = openTab(bean);
    saveAsNet(logic, QStringLiteral("Cloud shelf"));

    EXPECT_EQ(toasts, QStringList{text("success_save")});
    EXPECT_EQ(stored(), QStringList({"background.png", "cover.png", "json.json"}));
    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 1);
    QStringList keys;
    for (const auto &item : bodies[0].items())
        keys << QString::fromStdString(item.key());
    // The request carries no id although the label came with one, so the server creates a new
    // template instead of changing the gallery's.
    EXPECT_EQ(keys, QStringList({"title", "edition", "tags", "classifications", "metadata", "visibility", "customized",
                                 "variables"}));
    EXPECT_EQ(bodies[0]["title"], "Cloud shelf");
    EXPECT_EQ(bodies[0]["tags"], Json::array({"food", "dry"}));
    EXPECT_NE(bodies[0]["metadata"]["background"], "");
    const std::vector<std::string> listed = rows();
    ASSERT_EQ(listed.size(), 1u);
    // The cloud id between the two ends is assigned by the server and differs from run to run, so
    // the row is checked from both sides. The final 2 is its cloud state, where a plain local save
    // leaves 0.
    EXPECT_TRUE(QString::fromStdString(listed[0]).startsWith(QStringLiteral("Cloud shelf | Cloud shelf.tqz | ")));
    EXPECT_TRUE(QString::fromStdString(listed[0]).endsWith(QStringLiteral(" | 2")));
    const auto localCopy = TemplateFile::read(LocalTemplates::filePath(QStringLiteral("Cloud shelf")));
    ASSERT_TRUE(localCopy.bean);
    EXPECT_EQ(localCopy.bean->visibility, "PRIVATE");
    EXPECT_FALSE(localCopy.bean->id.isEmpty());
    // The local copy carries the id of the new cloud template, which ties later saves to it and
    // not to the gallery entry.
    EXPECT_NE(localCopy.bean->id, "gallery-7");
    // The tab counts as saved; its own record is untouched.
    EXPECT_TRUE(logic.isOld());
    // The typed title belongs to the new copy; the tab goes on under its own.
    EXPECT_EQ(logic.state().templateBean.title, "Shelf");
}

TEST_F(NewTemplateSaveNet, APlainSaveWarnsOfAFullCloudOnlyForTheApplicationsOwnNewTemplatesAndGoesOn)
{
    // With a limit of 0 the cloud is full from the start, without having to create any documents
    // first.
    server.setDocument(QStringLiteral("document_limit"), 0);
    QTemporaryDir outside;
    TemplateBean opened = label(QStringLiteral("Desk"));
    // A file outside the template folder is not queued for upload, so a full cloud does not
    // concern it and no warning is due.
    opened.db_filePath = outside.filePath(QStringLiteral("Desk.tqz"));
    struct Case {
        TemplateBean bean;
        bool warned;
    };
    for (const Case &c : {Case{label(QStringLiteral("Shelf")), true}, Case{opened, false}}) {
        SCOPED_TRACE(c.bean.title.toStdString());
        NewTemplateLogic &logic = openTab(c.bean);
        int warnings = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The warning is counted when it was found and could be dismissed, so one dialog seen
            // by several polls counts once.
            if (checkCloudOverNumDialog() && dismissCloudOverNumDialog())
                ++warnings;
        });
        poll.start(5);
        // The save succeeds in both cases: the warning informs and does not stop the local write.
        EXPECT_TRUE(save(logic));
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

// "Don't remind again" handed back by the warning is kept by the save, which then warns no more.
TEST_F(NewTemplateSaveNet, AFullCloudWarningAnsweredNotToRemindIsNotShownAgain)
{
    server.setDocument(QStringLiteral("document_limit"), 0);
    // The setting outlasts a single test, so it is given a known value here and put back at the
    // end.
    ASSERT_TRUE(AppSettings::cloudSaveNeverTip.set(false));
    int warnings = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Dismissed with true, the value the dialog hands back when the user ticks not to be
        // reminded; the plain dismissal used elsewhere leaves the setting alone.
        if (checkCloudOverNumDialog() && DialogKind(DialogTag::cloudOverNum).dismiss(true))
            ++warnings;
    });
    poll.start(5);
    EXPECT_TRUE(save(openTab(label(QStringLiteral("Shelf")))));
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.get());
    // Another title, so that no rename question comes up and the second save meets the same full
    // cloud as the first.
    EXPECT_TRUE(save(openTab(label(QStringLiteral("Desk")))));
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.set(false));
}

// The tab asks the setting it was handed, not the application's.
TEST_F(NewTemplateSaveNet, AFullCloudWarningFollowsTheSettingTheTabWasHanded)
{
    server.setDocument(QStringLiteral("document_limit"), 0);
    ASSERT_TRUE(AppSettings::cloudSaveNeverTip.set(false));
    // The two settings get opposite values: the application's own would allow the warning, the one
    // handed over forbids it. A tab reading the wrong one would show the dialog and be counted.
    ASSERT_TRUE(AppSettings::printSaveLog.set(true));
    ScreenContext context = appContext();
    // Any other boolean setting would do; its usual meaning plays no part here.
    context.settings.cloudSaveNeverTip = AppSettings::printSaveLog;
    pages.push_back(std::make_unique<NewTemplatePage>(context, label(QStringLiteral("Shelf")), std::nullopt, host.get()));
    settle();
    int warnings = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The dialog is dismissed even though none is expected, so that a failure shows as a count
        // of 1 and not as a save that waits for an answer until the timeout.
        if (checkCloudOverNumDialog() && dismissCloudOverNumDialog())
            ++warnings;
    });
    poll.start(5);
    EXPECT_TRUE(save(pages.back()->logic()));
    EXPECT_EQ(warnings, 0);
    EXPECT_TRUE(AppSettings::printSaveLog.set(false));
}

// With the upload queue running, a plain save says it saved as soon as its file is written; when the server
// refuses the upload, or cannot be reached, a later notice says the cloud copy follows.
TEST_F(NewTemplateSaveNet, APlainSaveWhoseUploadFailsSaysTheCloudCopyFollows)
{
    // The queue is static and not running in the other tests. It is emptied, given a monitor and
    // started here, and the reverse is done at the end, so nothing carries over between tests.
    TemplateUtil::templates.clear();
    TemplateUtil::setMonitor(std::make_unique<ConnectivityMonitor>());
    TemplateUtil::init();
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Shelf")));
    EXPECT_TRUE(save(logic));
    EXPECT_EQ(toasts, QStringList{text("success_save")});

    // Two kinds of failure: an answer that reports an error, and a connection that is refused so
    // that no answer comes at all.
    for (const ApiScript &failure : {ApiScript{.err = 1, .code = QStringLiteral("FAIL"), .msg = QStringLiteral("refused")},
                                     ApiScript{.err = std::nullopt, .code = {}, .msg = {}, .refuse = true}}) {
        toasts.clear();
        server.script(QLatin1String(modifyPath), failure);
        EXPECT_TRUE(save(logic));
        // The first message must be the success, since the file is written before the upload has
        // failed; the notice about the cloud is waited for separately.
        EXPECT_EQ(toasts.value(0), text("success_save"));
        EXPECT_TRUE(waitUntil([&] { return toasts.contains(text("hint_saved_cloud_later")); }, kWaitMs))
            << toasts.join(" | ").toStdString();
    }
    // The queue has to be idle before dispose() and before the monitor is taken away, or an upload
    // could still be running without them.
    EXPECT_TRUE(waitUntil([] { return !TemplateUtil::isBusy(); }, kWaitMs));
    TemplateUtil::dispose();
    TemplateUtil::setMonitor(nullptr);
    TemplateUtil::templates.clear();
}

// A slow server never holds the user: the save is done, and said, while the upload still waits for its answer.
TEST_F(NewTemplateSaveNet, APlainSaveSaysSavedWithoutWaitingForASlowServer)
{
    TemplateUtil::templates.clear();
    TemplateUtil::setMonitor(std::make_unique<ConnectivityMonitor>());
    TemplateUtil::init();
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Shelf")));
    // The server holds back its answer to the upload for 8 seconds, while the local save must
    // finish without it.
    server.script(QLatin1String(modifyPath), ApiScript{.status = 0, .err = std::nullopt, .code = {}, .msg = {}, .delayMs = 8000});
    const QFuture<bool> saved = logic.onSave();
    waitFor(saved, kWaitMs);
    ASSERT_TRUE(saved.isFinished());
    EXPECT_TRUE(saved.result());
    // Exactly one message: the success is said, and no notice about the cloud copy has been added
    // to it.
    EXPECT_EQ(toasts, QStringList{text("success_save")});
    // The upload ends here, not in a later test whose server is not the one it asked.
    EXPECT_TRUE(waitUntil([] { return !TemplateUtil::isBusy(); }, kWaitMs));
    TemplateUtil::dispose();
    TemplateUtil::setMonitor(nullptr);
    TemplateUtil::templates.clear();
}

// Two failures at different stages: the first is refused by the final request, the second while
// the background is uploaded, before that request is made.
TEST_F(NewTemplateSaveNet, QuotaAndFailedUploadsSaveNothing)
{
    NewTemplateLogic &logic = openTab(label(QStringLiteral("Shelf")));
    // The server's own quota answer.
    server.setDocument(QStringLiteral("template_limit"), 0);
    saveAsNet(logic, QStringLiteral("Full"));
    // The cause comes first, then the general failure.
    EXPECT_EQ(toasts, QStringList({text("dialog_file_num_over"), text("failure_save")}));
    server.setDocument(QStringLiteral("template_limit"), 100);

    // Background bytes that cannot be uploaded fail the save before anything is registered.
    toasts.clear();
    logic.state().templateBean.backgroundData = QByteArray("\x89PNG bytes");
    // Refuses the address that an upload has to ask for first, so the background cannot be sent.
    server.script(QStringLiteral("/api/v1/oss/presigned"), ApiScript{.err = 1, .code = QStringLiteral("FAIL"), .msg = QStringLiteral("refused")});
    saveAsNet(logic, QStringLiteral("No background"));
    EXPECT_EQ(toasts.value(toasts.size() - 1), text("failure_save"));
    // The one recorded request is from the quota attempt above; the failed background stopped the
    // second attempt before it sent its own.
    EXPECT_EQ(modifies().size(), 1);
    EXPECT_TRUE(rows().empty());
}

// A label can name any path as its background. Uploading whatever lies there would send a private
// file to the cloud, so the content has to be a picture, and the save goes on without it
// otherwise.
TEST_F(NewTemplateSaveNet, ABackgroundPathThatIsNoPictureIsNeverUploaded)
{
    QTemporaryDir elsewhere;
    const QString notes = elsewhere.filePath(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("private notes");
    file.close();
    TemplateBean bean = label(QStringLiteral("Shared"));
    bean.background = notes;
    NewTemplateLogic &logic = openTab(bean);
    saveAsNet(logic, QStringLiteral("Shared copy"));

    EXPECT_EQ(toasts, QStringList{text("success_save")});
    // Compared with the save that has a real background, background.png is missing, and the
    // request says so with an empty value.
    EXPECT_EQ(stored(), QStringList({"cover.png", "json.json"}));
    ASSERT_EQ(modifies().size(), 1);
    EXPECT_EQ(modifies()[0]["metadata"]["background"], "");
}

} // namespace

namespace {

// Titles whose file names are cut: appending "(2)" past the cut names the same file, so the renaming must
// find another way to a free file name, and end.
TEST(NewTemplateRenameTitle, EndsForTitlesLongerThanTheirFileName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty file is enough to take a name. It goes through the same conversion from title to
    // file name as a real save, including the cut.
    const auto place = [&](const QString &title) {
        QFile file(QDir(folder.path()).filePath(ShareUtil::db_template_fileName(title)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString shared = QString(120, QChar(0x00e9)); // 240 bytes: past the cut on its own
    const QString first = shared + QStringLiteral("first");
    const QString second = shared + QStringLiteral("second");
    place(first);
    const QString renamed = NewTemplateLogic::renameTitle(second, folder.path());
    // File names are compared, not titles: two different titles can be cut to the same file name,
    // which is the very clash to avoid.
    EXPECT_NE(ShareUtil::db_template_fileName(renamed), ShareUtil::db_template_fileName(first));
    EXPECT_TRUE(renamed.endsWith(QStringLiteral("(2)")));
    // Each proposal taken in turn, the next one is still new.
    QSet<QString> names{ShareUtil::db_template_fileName(first)};
    // Each proposal is placed as a file, so the next round has one more taken name to get past; a
    // renaming that repeats itself or never ends would show here.
    for (int round = 0; round < 5; ++round) {
        const QString next = NewTemplateLogic::renameTitle(second, folder.path());
        EXPECT_FALSE(names.contains(ShareUtil::db_template_fileName(next))) << next.right(8).toStdString();
        names.insert(ShareUtil::db_template_fileName(next));
        place(next);
    }
    // Short titles keep the marks they always had.
    place(QStringLiteral("X"));
    place(QStringLiteral("X(2)"));
    // X and X(2) are both taken, so the mark is added once more, the same result as in the save
    // test with real files.
    EXPECT_EQ(NewTemplateLogic::renameTitle(QStringLiteral("X"), folder.path()), "X(2)(2)");
}

} // namespace
