// Template documents reaching the application: the pending path of a start, files registered as local
// templates, the open and save dialogs, and the links to the agreement pages and the file manager.
#include "app_test_env.h"
#include "locale_test_support.h"
#include "sqlite_reader.h"
#include "support/wait_until.h"

#include "app/bean/template_file.h"
#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/launch_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/share_util.h"
#include "app/utils/template_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace template_files_test {

// Copies each bean by value, so a test can compare what was opened after the call that opened it
// has returned.
class RecordingOpener : public TemplateOpener {
public:
    void openTemplate(std::shared_ptr<TemplateBean> bean) override { opened.append(*bean); }
    QList<TemplateBean> opened;
};

// Builds the path from the directory the application itself reports, so the separate reader looks
// at the same database file.
QString dbFile()
{
    return CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db");
}

// The rows as another reader sees them: title, folder, file name, internal flag.
std::vector<std::vector<std::optional<std::string>>> storedRows()
{
    // Callers index the cells by position, so the column order here is part of the contract: 0 is
    // the title, 3 the internal flag. Cells come back as optional text, which is why the flag is
    // compared with "0" and not with a number.
    return SqliteFile(template_files_test::dbFile()).rows("SELECT title, fileDir, fileName, fileInternal FROM \"template\" ORDER BY id");
}

} // namespace template_files_test

using template_files_test::RecordingOpener;

// The tests here talk to process-wide state: the service locator, the toast sink, the pending path
// and the template table. SetUp brings each of them to a known start, and TearDown detaches the
// hooks that point into the fixture.
class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        CacheDBUtil::init();
        // A failure here ends SetUp and skips the test body. The DELETE below goes through a
        // separate connection and needs the template table to exist in the file by then.
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        // Rows of earlier tests would otherwise be counted by the checks that expect exactly one
        // row or none.
        SqliteFile(template_files_test::dbFile()).exec("DELETE FROM \"template\"");
        // The locator receives the address of a fixture member, so the entry has to be removed
        // before the fixture is destroyed.
        ServiceLocator::instance().put<TemplateOpener>(&opener);
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        // Messages earlier tests fired are still queued; this test counts only its own.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Subscribing only after the queue was drained keeps the count at zero at the start.
        // Events are delivered by the event loop, so a test runs processEvents before it reads the
        // counter.
        refreshes = eventBus().on<TemplateLocalRefreshEvent>([this](const TemplateLocalRefreshEvent &) { ++refreshed; });
        ShareUtil::pendingPath.clear();
    }
    // The toast sink captures the fixture, and the choosers and dialogs capture locals of the test
    // bodies, so none may stay installed for the next test. The test without a main window has
    // already removed the opener, so the first call here then finds nothing registered.
    void TearDown() override
    {
        ServiceLocator::instance().remove<TemplateOpener>();
        AppOverlay::setToastSink({});
        PickUtil::setChooser({});
        PickUtil::setSaveChooser({});
        AppOverlay::setDialogs({});
    }

    // A template document outside the application's folder.
    QString document(const QString &name, const QByteArray &text)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        // EXPECT is used because the function returns a value, and the ASSERT macros only work in
        // functions returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The QFile goes out of scope on return, which flushes and closes it, so the caller finds
        // the whole text on disk.
        return path;
    }
    // Writes a valid label under whatever name is given. The title in the document differs from
    // the file name, which lets a test tell where an opened label's title came from, and a refusal
    // of such a file can only be due to its name.
    QString label(const QString &name)
    {
        TemplateBean bean;
        bean.title = QStringLiteral("title inside the file");
        bean.width = 40;
        bean.height = 30;
        bean.customized = 1;
        return document(name, TemplateFile::encode(bean));
    }

    QTemporaryDir files;
    RecordingOpener opener;
    QStringList toasts;
    int refreshed = 0;
    // Being declared last, this is destroyed first, while the counter its handler increments still
    // exists.
    EventSubscription refreshes;
};

// Each case goes through _pushTemplate directly and then through push, so the good document is
// opened twice while each refused file is reported once over both calls.
TEST_F(TemplateFiles, TheCommandLineOpensOnlyReadableDocumentsWithTheLowerCaseSuffix)
{
    const struct {
        QString path;
        bool opens;
    } cases[] = {
        {label(QStringLiteral("Shelf label.tqz")), true},
        {label(QStringLiteral("Upper.TQZ")), false},
        {label(QStringLiteral("Other.json")), false},
        {document(QStringLiteral("Broken.tqz"), "not json"), false},
        {QDir(files.path()).filePath(QStringLiteral("missing.tqz")), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        ShareUtil::pendingPath = c.path;
        // This call must leave the pending path in place: the push that follows works on the same
        // path, and the opener count of 2 depends on it.
        EXPECT_EQ(ShareUtil::_pushTemplate(), c.opens) << c.path.toStdString();
        const QFuture<void> pushed = ShareUtil::push();
        // Checked before the future is awaited, so the path has to be cleared by the time push
        // returns and not when the reading ends. A path taken up once is not opened again by a
        // later push.
        EXPECT_TRUE(ShareUtil::pendingPath.isEmpty());
        // Finishing one case before the next keeps the toasts in the order of the cases, which the
        // list comparison at the end relies on.
        ASSERT_TRUE(waitUntil([&] { return pushed.isFinished(); }));
    }
    ASSERT_EQ(opener.opened.size(), 2); // _pushTemplate, then push, of the one good document
    EXPECT_EQ(opener.opened.at(0).title, QStringLiteral("Shelf label"));
    // Equal ids mean the second opening found the row of the first, which is also why the table
    // holds one row after two openings.
    EXPECT_EQ(opener.opened.at(0).db_id, opener.opened.at(1).db_id);
    EXPECT_EQ(opener.opened.at(0).db_local, 1);
    EXPECT_EQ(template_files_test::storedRows().size(), 1u);
    // Each file handed over that cannot be opened is named with why; no path at all says nothing.
    const QString unread = QStringLiteral("The template file could not be read: ");
    // The suffix is judged before the content: Other.json holds a valid label and is still refused
    // as no label template. Broken.tqz and missing.tqz pass the name check and get a reason of
    // their own. Six cases therefore give four toasts, as one opens and the empty path is silent.
    EXPECT_EQ(toasts, QStringList({unread + QStringLiteral("Upper.TQZ: it is not a label template"),
                                   unread + QStringLiteral("Other.json: it is not a label template"),
                                   unread + QStringLiteral("Broken.tqz: the file is damaged or incomplete"),
                                   unread + QStringLiteral("missing.tqz: the file does not exist")}));
}

// The whole sentence is in the user's language: the reader's English detail is for the log.
TEST_F(TemplateFiles, ADocumentThatCannotBeOpenedIsNamedInTheUsersLanguage)
{
    // The text stops inside a JSON string, so parsing fails, while the suffix is right and the
    // file gets past the name check.
    const QString broken = document(QStringLiteral("Broken.tqz"), "{\"title\": \"cut");
    const std::pair<const char *, const char *> cases[] = {
        {"de_DE", "Die Vorlagendatei konnte nicht gelesen werden: Broken.tqz: die Datei ist beschädigt oder unvollständig"},
        {"ru_RU", "Не удалось прочитать файл шаблона: Broken.tqz: файл повреждён или неполон"},
        {"ja_JP", "テンプレートファイルを読み込めません: Broken.tqz: ファイルが破損しているか、不完全です"},
    };
    for (const auto &[locale, said] : cases) {
        SCOPED_TRACE(locale);
        // The scope covers the push and the wait, so the message is built while this locale is in
        // force, even when that happens after push has returned.
        const ScopedLocale scope(QString::fromLatin1(locale));
        // The comparison below is with the whole list, so the toast of the previous locale has to
        // go first.
        toasts.clear();
        // Set again in each round because push empties it.
        ShareUtil::pendingPath = broken;
        const QFuture<void> pushed = ShareUtil::push();
        ASSERT_TRUE(waitUntil([&] { return pushed.isFinished(); }));
        EXPECT_EQ(toasts, QStringList{QString::fromUtf8(said)});
    }
}

// A document of large pictures handed over is read on a worker behind the loading overlay: push returns at
// once, the UI thread's timer goes on firing, and the label opens once the record is handed back.
TEST_F(TemplateFiles, ALargeHandedOverDocumentIsReadOffTheUiThreadBehindTheOverlay)
{
    int shown = 0;
    int hidden = 0;
    AppOverlay::setLoadingHooks([&] { ++shown; }, [&] { ++hidden; });
    TemplateBean bean;
    bean.title = QStringLiteral("Photo");
    bean.width = 60;
    bean.height = 40;
    // Megabytes of picture text, as a label holding a large photo carries it.
    bean.editJsonString = QStringLiteral("{\"templates\":[{\"content\":\"%1\"}]}").arg(QString(16 << 20, QLatin1Char('A'))).toUtf8();
    // The document is about 16 MB: 16 << 20 is 16,777,216 letters inside a short JSON frame.
    ShareUtil::pendingPath = document(QStringLiteral("Photo.tqz"), TemplateFile::encode(bean));
    // The file already holds the text, so the test's own copy of it can be freed before the
    // reading starts.
    bean.editJsonString.reset();

    int ticks = 0;
    QTimer tick;
    // An interval of zero fires on each pass of the event loop, which makes the timer a measure of
    // whether the UI thread is free.
    tick.setInterval(0);
    // Ticks count only while nothing has been opened, so those after the label arrived cannot hide
    // a blocked UI thread.
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks += opener.opened.isEmpty() ? 1 : 0; });
    tick.start();
    const QFuture<void> pushed = ShareUtil::push();
    EXPECT_TRUE(opener.opened.isEmpty()) << "the document was read before the UI thread could answer";
    // The overlay must already be up when push returns, before the event loop has run again.
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(waitUntil([&] { return pushed.isFinished(); }));
    tick.stop();
    // TearDown does not reset the loading hooks, and these capture counters local to this test.
    AppOverlay::setLoadingHooks({}, {});
    // At least two passes of the event loop happened between the start of push and the opening of
    // the label.
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(opener.opened.size(), 1);
    // The added 30 is the frame around the letters: {"templates":[{"content":" has 26 characters
    // and "}]} has 4. An equal size shows the document came through whole.
    EXPECT_EQ(opener.opened.first().editJsonString.value_or(QByteArray()).size(), (16 << 20) + 30);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();
}

TEST_F(TemplateFiles, WithoutAMainWindowNothingOpensButTheFileIsRegistered)
{
    // An absent opener stands for a start in which no main window has registered itself.
    ServiceLocator::instance().remove<TemplateOpener>();
    ShareUtil::pendingPath = label(QStringLiteral("a.tqz"));
    // False here means only that nothing was opened. The row is stored all the same, so a caller
    // cannot take the result as a sign that the file was left unregistered.
    EXPECT_FALSE(ShareUtil::_pushTemplate());
    EXPECT_EQ(template_files_test::storedRows().size(), 1u);
}

TEST_F(TemplateFiles, TheListsHearOfAnOpenedFileWithoutHoldingItsDocument)
{
    // The lists only reload on this message; a large label's whole text held by it stays alive until the
    // message is delivered, beside the copy the editor is reading.
    const QString path = label(QStringLiteral("Shelf label.tqz"));
    TemplateBean stored = TemplateFile::read(path).bean.value();
    // The document must not be empty, or a size of zero in the event would prove nothing.
    stored.editJsonString = QByteArrayLiteral("{\"elements\":[]}");
    const QString text = QString::fromUtf8(TemplateFile::encode(stored));
    // Starts without a value, so an event that never arrives stays distinct from one that arrives
    // with an empty document.
    std::optional<qsizetype> heldDocument;
    const auto heard = eventBus().on<TemplateLocalRefreshEvent>(
        [&](const TemplateLocalRefreshEvent &event) { heldDocument = event.data->editJsonString.value_or(QByteArray()).size(); });
    const std::optional<TemplateBean> opened = ShareUtil::createTemplate(path, text);
    ASSERT_TRUE(opened);
    // Only the event goes without the document. The bean returned to the caller, which the editor
    // reads, still has it.
    EXPECT_FALSE(opened->editJsonString.value_or(QByteArray()).isEmpty());
    // Delivers the queued event. Until then the handler has not run and the optional has no value.
    QCoreApplication::processEvents();
    EXPECT_EQ(heldDocument, std::optional<qsizetype>(0));
}

TEST_F(TemplateFiles, TheSameFileTwiceReusesItsRowAndTakesItsTitleFromTheFileName)
{
    const QString path = label(QStringLiteral("Shelf label.tqz"));
    // The path and the text are separate arguments of createTemplate, so the text is produced once
    // here and passed unchanged to both calls.
    const QString text = QString::fromUtf8(TemplateFile::encode(TemplateFile::read(path).bean.value()));
    const std::optional<TemplateBean> first = ShareUtil::createTemplate(path, text);
    const std::optional<TemplateBean> second = ShareUtil::createTemplate(path, text);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->db_id.isEmpty());
    EXPECT_EQ(second->db_id, first->db_id);
    // The creation time also stays, so the second call returns the stored row's values and does
    // not stamp new ones.
    EXPECT_EQ(second->db_ctimestamp, first->db_ctimestamp);
    EXPECT_EQ(first->title, QStringLiteral("Shelf label"));
    EXPECT_EQ(first->db_filePath, path);
    QCoreApplication::processEvents();
    // Two calls, one event: only the call that added a row tells the lists to reload.
    EXPECT_EQ(refreshed, 1);

    const auto rows = template_files_test::storedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Shelf label");
    // The folder is stored as an absolute path without the file name, which has a column of its
    // own.
    EXPECT_EQ(rows[0][1], QDir(files.path()).absolutePath().toStdString());
    EXPECT_EQ(rows[0][2], "Shelf label.tqz");
    // The file lies in a temporary directory outside the application's folder, so it is recorded
    // as not internal.
    EXPECT_EQ(rows[0][3], "0");
}

TEST_F(TemplateFiles, TextThatIsNoTemplateRecordAddsNoRow)
{
    // The first four fail as JSON or are no object. The last is an object whose editions entry is
    // a number, which the record reader rejects, and createTemplate has to turn that into an empty
    // result as well.
    for (const char *text : {"not json", "[1, 2]", "\"label\"", "", "{\"editions\": [1]}"}) {
        // No file is written under this path: createTemplate judges the text it is given.
        EXPECT_EQ(ShareUtil::createTemplate(QDir(files.path()).filePath(QStringLiteral("x.tqz")), QString::fromUtf8(text)),
                  std::nullopt)
            << text;
    }
    EXPECT_TRUE(template_files_test::storedRows().empty());
}

// This is more lenient than a path handed over at the start: upper.TQZ is taken here, while
// Upper.TQZ is refused there.
TEST_F(TemplateFiles, TheOpenDialogTakesTheSuffixInEitherCase)
{
    QStringList offered;
    QString answer;
    // The chooser replaces the real dialog and returns whatever the loop has put into answer, so
    // each round picks another file.
    PickUtil::setChooser([&](const PickUtil::PickRequest &request) {
        offered = request.extensions;
        return std::optional<QString>(answer);
    });
    const struct {
        QString path;
        bool taken;
    } cases[] = {
        {label(QStringLiteral("lower.tqz")), true},
        {label(QStringLiteral("upper.TQZ")), true},
        {label(QStringLiteral("mixed.Tqz")), true},
        {label(QStringLiteral("other.json")), false},
    };
    for (const auto &c : cases) {
        answer = c.path;
        const std::optional<PickedFile> picked = PickUtil::pickTqz();
        EXPECT_EQ(picked.has_value(), c.taken) << c.path.toStdString();
        if (picked) {
            // Registers the picked bytes and checks the title against the file name.
            // completeBaseName drops only the last suffix, so mixed.Tqz gives mixed.
            EXPECT_EQ(ShareUtil::createTemplate(picked->path, QString::fromUtf8(picked->bytes))->title,
                      QFileInfo(c.path).completeBaseName());
        }
    }
    EXPECT_EQ(offered, QStringList{QStringLiteral("tqz")});
    // The one toast belongs to other.json. The three accepted spellings of the suffix must stay
    // silent.
    EXPECT_EQ(toasts, QStringList{AppTranslation::text(QStringLiteral("hint_tqz_pick_type"), QStringLiteral("en_US"))});
}

TEST_F(TemplateFiles, TheSaveDialogRefusesInternalPathsUntilAnotherOrACancelAndAddsTheSuffix)
{
    const QString internal = QDir(CacheHelper::internalPath()).filePath(QStringLiteral("db/template/x.tqz"));
    const QString outside = QDir(files.path()).filePath(QStringLiteral("label"));
    // For "internal refused twice, then cancelled", the first internal path raises the alert, true
    // reopens the dialog, the second raises it again, and false ends with no path. That makes two
    // dialogs and two alerts, the lengths of the two lists.
    const struct {
        const char *name;
        QString suffix;
        QString proposed;
        QStringList answers; // the dialog's answers in turn; an empty one is a cancel
        QList<bool> reselect;  // the refusal's answers in turn
        std::optional<QString> expected;
        QString expectedProposal;
        QString expectedExtension;
    } cases[] = {
        {"suffix added", ".tqz", "Shelf", {outside}, {}, outside + ".tqz", "Shelf.tqz", "tqz"},
        {"suffix kept in any case", ".tqz", "Shelf.TQZ", {outside + ".TQZ"}, {}, outside + ".TQZ", "Shelf.TQZ", "tqz"},
        {"internal refused, then another", ".tqz", "Shelf", {internal, outside + ".tqz"}, {true},
         outside + ".tqz", "Shelf.tqz", "tqz"},
        {"internal refused twice, then cancelled", ".tqz", "Shelf", {internal, internal}, {true, false},
         std::nullopt, "Shelf.tqz", "tqz"},
        {"cancelled", ".pdf", "Shelf", {QString()}, {}, std::nullopt, "Shelf.pdf", "pdf"},
        {"no suffix asked", "", "Shelf", {outside}, {}, outside, "Shelf", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The hooks consume these copies with takeFirst, so the case keeps its full lists for the
        // size checks below.
        QStringList answers = c.answers;
        QList<bool> reselect = c.reselect;
        QList<PickUtil::SaveRequest> asked;
        QStringList alerts; // title, message, negative and positive of each
        PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) {
            asked.append(request);
            // Once the prepared answers are used up the chooser reports a cancel, so an unexpected
            // extra dialog ends the loop and shows up in the count.
            return answers.isEmpty() ? std::nullopt : std::optional<QString>(answers.takeFirst());
        });
        AppOverlay::Dialogs dialogs;
        dialogs.message = [&](const QString &title, const QString &message, const QString &negative,
                              const QString &positive) {
            alerts << title + " | " + message + " | " + negative + " | " + positive;
            // The emptiness test has to come first, since takeFirst needs a list with an entry. An
            // alert that was not expected is answered with the negative button.
            const bool again = !reselect.isEmpty() && reselect.takeFirst();
            return QtFuture::makeReadyFuture(again ? AppOverlay::ButtonAnswer(BNDialogButtonType::positive)
                                                   : AppOverlay::ButtonAnswer(BNDialogButtonType::negative));
        };
        AppOverlay::setDialogs(dialogs);
        QFuture<std::optional<QString>> path = PickUtil::saveFilePath(QStringLiteral("Save"), c.suffix, c.proposed);
        // This blocks without running an event loop, which works because the chooser answers
        // directly and the message dialog returns a future that is already finished.
        path.waitForFinished();
        EXPECT_EQ(path.result(), c.expected);
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(alerts.size(), c.reselect.size());
        // A reopened dialog must carry the same proposal as the first. Shelf becomes Shelf.tqz,
        // while Shelf.TQZ is left alone, and the extension is passed without its dot.
        for (const PickUtil::SaveRequest &request : asked) {
            EXPECT_EQ(request.title, QStringLiteral("Save"));
            EXPECT_EQ(request.fileName, c.expectedProposal);
            EXPECT_EQ(request.extension, c.expectedExtension);
        }
        for (const QString &alert : alerts)
            EXPECT_EQ(alert, "Tip | The selected path is an internal file path, please reselect! | Cancel | Reselect");
    }
}

TEST_F(TemplateFiles, SaveFileWritesTheBytesWhereTheUserChose)
{
    const QString target = QDir(files.path()).filePath(QStringLiteral("cover.png"));
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &) { return std::optional<QString>(target); });
    // The byte 0x89 cannot start a UTF-8 character, so the comparison below would fail if the
    // bytes went through a text conversion. The escape ends before P, which is no hex digit.
    PickUtil::saveFile(QByteArray("\x89PNG bytes"), QStringLiteral("Save"), QStringLiteral(".png"), QStringLiteral("cover"));
    // Gives queued work of the save a turn before the file is read back.
    QCoreApplication::processEvents();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\x89PNG bytes"));
}

// The suffix includes its dot and must end the name: tqz lacks the dot and a.tqz.bak goes on after
// it, so both fail, while a name that is nothing but .tqz matches.
TEST(TemplateFilesSuffix, CheckFileExtensionIgnoresCaseAndNeedsTheWholeSuffix)
{
    const struct {
        const char *name;
        const char *suffix;
        bool matches;
    } cases[] = {
        {"a.tqz", ".tqz", true}, {"a.TQZ", ".tqz", true}, {"a.tqz.bak", ".tqz", false},
        {"tqz", ".tqz", false},  {"", ".tqz", false},      {".tqz", ".tqz", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileUtil::checkFileExtension(QString::fromLatin1(c.name), QString::fromLatin1(c.suffix)), c.matches)
            << c.name;
}

TEST(TemplateFilesLinks, AgreementPagesAndTheFileManager)
{
    QList<QUrl> opened;
    // Both callbacks answer true and the second records the address, so the test sees what would
    // be opened without starting a browser.
    LaunchUtil::setOpener({[](const QUrl &) { return true; }, [&](const QUrl &url) {
                               opened.append(url);
                               return true;
                           }});
    // The base address is read right after this, and the expected links are built from it.
    netClient().configNet();
    const QString base = netClient().baseUrl();
    ASSERT_TRUE(base.startsWith(QLatin1String("https://")));
    EXPECT_EQ(LaunchUtil::url_user_agreement(),
              base + "/api/v1/agreement/preview?locale=en_US&x-app=tagwell&x-platform=DESKTOP&type=TERMS_OF_SERVICE");
    EXPECT_EQ(LaunchUtil::url_privacy_policy(),
              base + "/api/v1/agreement/preview?locale=en_US&x-app=tagwell&x-platform=DESKTOP&type=PRIVACY_POLICE");
    EXPECT_TRUE(LaunchUtil::openUserAgreement());
    EXPECT_TRUE(LaunchUtil::openPrivacyPolicy());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QUrl(LaunchUtil::url_user_agreement()));

    // A file manager that shows the file is all it takes; one that does not answer leaves the folder.
    QStringList shown;
    LaunchUtil::setFileShower([&](const QString &path) {
        shown << path;
        return true;
    });
    EXPECT_TRUE(LaunchUtil::openFilePath(QStringLiteral("/home/u/labels/a.tqz")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("/home/u/labels/a.tqz")});
    // A shower that answers false makes openFilePath fall back to the opener, which gets the
    // containing folder and not the file.
    LaunchUtil::setFileShower([](const QString &) { return false; });
    EXPECT_TRUE(LaunchUtil::openFilePath(QStringLiteral("/home/u/labels/a.tqz")));
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(QStringLiteral("/home/u/labels")));
    EXPECT_FALSE(LaunchUtil::openFilePath(QString()));
    // Two agreement pages and one folder make three. The file that was shown and the empty path
    // added nothing.
    EXPECT_EQ(opened.size(), 3);
    // This test has no fixture to clean up after it, and the hooks capture local lists, so they
    // are reset before those go away.
    LaunchUtil::resetFileShower();
    LaunchUtil::resetOpener();
}
