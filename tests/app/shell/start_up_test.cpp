/*
 * Exercises the steps of start-up separately, without a whole program start: reading the argument
 * list, shaping and placing the window, answering a close request, and serving a second start.
 * Fakes for the exit procedure and the template opener go into the process-wide ServiceLocator as
 * pointers to objects local to a test, so the tests take them out again before those objects die.
 * Closing and opening finish later, through the event loop or a worker, so their results are
 * waited for before they are checked.
 */
#include "app/app_test_env.h"
#include "app/bean/template_file.h"
#include "app/main_window_listener.h"
#include "app/start_up.h"
#include "app/utils/app_exit_procedure.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_frame.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/share_util.h"
#include "app/utils/template_opener.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPromise>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

TEST(StartUp, TheArgumentListLeavesOutTheProgramItsOptionsAndQtsAndRefusesUnknownOptions)
{
    using Ask = StartArguments::Ask;
    // Each row gives the whole list, program name included, and what parse must make of it. Order
    // matters: an unknown option wins over a later --help, while --help wins over an earlier
    // --version. What was read before an error is kept, so "a.tqz --data" is wrong for want of a
    // folder yet still has a.tqz in user.
    const struct {
        QStringList given;
        Ask ask;
        QStringList user;
        QString dataDir;
        // The default lets rows without the option leave this value out, and keeps "not given"
        // apart from any name that was given.
        std::optional<QString> fakePrinter = std::nullopt;
    } cases[] = {
        {{"tagwell"}, Ask::run, {}, {}},
        {{"tagwell", "/tmp/a.tqz"}, Ask::run, {"/tmp/a.tqz"}, {}},
        {{"tagwell", "--data", "/tmp/d", "/tmp/a.tqz", "b"}, Ask::run, {"/tmp/a.tqz", "b"}, "/tmp/d"},
        {{"tagwell", "/tmp/a.TQZ", "--data", "/tmp/d"}, Ask::run, {"/tmp/a.TQZ"}, "/tmp/d"},
        {{"tagwell", "--help"}, Ask::help, {}, {}},
        {{"tagwell", "--version", "--help"}, Ask::help, {}, {}},
        {{"tagwell", "--version"}, Ask::version, {}, {}},
        {{"tagwell", "--bogus", "--help"}, Ask::wrong, {}, {}},
        {{"tagwell", "-x"}, Ask::wrong, {}, {}},
        {{"tagwell", "a.tqz", "--data"}, Ask::wrong, {"a.tqz"}, {}},
        {{"tagwell", "--fake-printer", "p.json", "/tmp/a.tqz", "--data", "/tmp/d"}, Ask::run, {"/tmp/a.tqz"}, "/tmp/d", "p.json"},
        {{"tagwell", "--data", "/tmp/d", "--fake-printer"}, Ask::wrong, {}, "/tmp/d"},
        // Qt's own options, with one dash or two, their values left to Qt as well.
        {{"tagwell", "-platform", "offscreen", "--help"}, Ask::help, {}, {}},
        {{"tagwell", "-platform", "offscreen", "a.tqz"}, Ask::run, {"a.tqz"}, {}},
        {{"tagwell", "--style", "fusion", "-reverse", "a.tqz", "-qwindowgeometry", "900x700+0+0", "b"}, Ask::run, {"a.tqz", "b"}, {}},
        {{"tagwell", "-style=fusion", "--widgetcount", "a.tqz"}, Ask::run, {"a.tqz"}, {}},
        {{"tagwell", "-platform", "offscreen", "--data"}, Ask::wrong, {}, {}},
        {{"tagwell", "-platformx", "a.tqz"}, Ask::wrong, {}, {}},
        {{"tagwell", "-reverse=1"}, Ask::wrong, {}, {}},
    };
    for (const auto &c : cases) {
        const StartArguments read = StartUp::parse(c.given);
        const std::string line = c.given.join(' ').toStdString();
        EXPECT_EQ(read.ask, c.ask) << line;
        EXPECT_EQ(read.user, c.user) << line;
        EXPECT_EQ(read.dataDir, c.dataDir) << line;
        EXPECT_EQ(read.fakePrinter, c.fakePrinter) << line;
        // An error text goes with Ask::wrong and with nothing else: "-x" must explain itself,
        // "--help" must leave it empty.
        EXPECT_EQ(read.error.isEmpty(), c.ask != Ask::wrong) << line;
    }
}

TEST(StartUp, TheWindowIsFramelessCentredAndNoSmallerThanItsFirstSize)
{
    QWidget window;
    StartUp::configureWindow(window);
    window.show();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), AppFrame::mainMinSize);
    EXPECT_EQ(window.minimumSize(), AppFrame::mainMinSize);
    // QWidget bounds a resize by the minimum size, so the window stays at its first size. This
    // proves something only while mainMinSize is at least 800 wide and 400 high.
    window.resize(800, 400);
    EXPECT_EQ(window.size(), AppFrame::mainMinSize);
    StartUp::centre(window);
    const QRect available = window.screen()->availableGeometry();
    // One pixel is allowed because QRect::center rounds down. In an area 1001 wide starting at 0
    // the centre is 500; a window 900 wide placed at 50 covers 50 to 949 and has its centre at
    // 499.
    EXPECT_LE(std::abs(window.geometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(window.geometry().center().y() - available.center().y()), 1);
}

namespace {

// Gives a fixed answer in a future that is already finished, and counts how often it was asked.
class FakeExitProcedure : public AppExitProcedure {
public:
    explicit FakeExitProcedure(bool answer) : answer(answer) {}
    QFuture<bool> confirmExit() override
    {
        ++asked;
        return QtFuture::makeReadyFuture(answer);
    }
    bool answer;
    int asked = 0;
};

} // namespace

TEST(StartUp, TheSystemCloseRequestGoesThroughTheExitProcedureThenStopsSqlAndCloses)
{
    const struct {
        const char *name;
        std::optional<bool> procedure; // none: no main window registered
        bool sqlFails;
        bool closes;
    } cases[] = {
        {"no main window", std::nullopt, false, true},
        {"exit refused", false, false, false},
        {"exit allowed", true, false, true},
        {"stopping SQL fails", std::nullopt, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, so it is destroyed after it. It stays empty in the rows
        // without a main window, and then nothing is registered.
        std::optional<FakeExitProcedure> procedure;
        if (c.procedure)
            ServiceLocator::instance().put<AppExitProcedure>(&procedure.emplace(*c.procedure));
        QWidget window;
        int stops = 0;
        bool visibleWhileStopping = false;
        // Stands in for stopping SQL. Visibility is noted inside the call because afterwards the
        // window is hidden and the order could no longer be told. Both returns are QFuture<void>,
        // which lets the lambda have one return type.
        new MainWindowListener(&window, [&] {
            ++stops;
            visibleWhileStopping = window.isVisible();
            if (c.sqlFails)
                return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("no server")));
            return QtFuture::makeReadyFuture();
        });
        window.show();
        window.close();
        // The answer and the stop arrive through the event loop; a refusal is given as much time.
        (void)QTest::qWaitFor([&] { return !window.isVisible(); }, c.closes ? 60000 : 200);

        EXPECT_EQ(window.isVisible(), !c.closes);
        // A refusal must never reach the SQL stop. In that row the wait above runs its full 200
        // ms, as the window does not hide, which gives a wrongly started stop time to show up.
        EXPECT_EQ(stops, c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_TRUE(visibleWhileStopping);
        }
        if (procedure) {
            // One request asks one question, even when the answer is yes and the window then
            // really closes.
            EXPECT_EQ(procedure->asked, 1);
        }
        // The procedure dies with this round, so a pointer left here would dangle and the next row
        // might ask it.
        ServiceLocator::instance().remove<AppExitProcedure>();
    }
}

namespace start_up_test {

// Keeps the titles in the order they are opened, so a test can check both which documents came
// through and how many.
class RecordingOpener : public TemplateOpener {
public:
    void openTemplate(std::shared_ptr<TemplateBean> bean) override { opened << bean->title; }
    QStringList opened;
};

} // namespace start_up_test

TEST(StartUp, ASecondStartOpensItsFirstArgumentAndAnEmptyListOnlyRaisesTheWindow)
{
    app_test::dataRoot();
    CacheDBUtil::init();
    QTemporaryDir files;
    TemplateBean bean;
    bean.width = 40;
    bean.height = 30;
    const QString first = QDir(files.path()).filePath(QStringLiteral("First.tqz"));
    const QString second = QDir(files.path()).filePath(QStringLiteral("Second.tqz"));
    ASSERT_TRUE(TemplateFile::write(first, bean));
    ASSERT_TRUE(TemplateFile::write(second, bean));
    start_up_test::RecordingOpener opener;
    ServiceLocator::instance().put<TemplateOpener>(&opener);

    QWidget window;
    StartUp::configureWindow(window);
    window.show();
    // Minimised first, so that the empty list has a window to bring back.
    window.showMinimized();
    StartUp::onSecondStart({}, &window);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(window.isMinimized());

    StartUp::onSecondStart({first, second}, &window);
    // A handed-over file is read on a worker before it opens.
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    // Both files were written from the same bean, so the title First comes from the file's name.
    // Second.tqz was handed over too and must not appear.
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("First")});
    // No path may stay behind as pending once its file has been opened.
    EXPECT_TRUE(ShareUtil::pendingPath.isEmpty());
    ServiceLocator::instance().remove<TemplateOpener>();
}

TEST(StartUp, SecondStartTakesARelativePathFromItsOwnFolderAndRefusesAMissingOne)
{
    app_test::dataRoot();
    CacheDBUtil::init();
    QTemporaryDir files;
    TemplateBean bean;
    bean.width = 40;
    bean.height = 30;
    ASSERT_TRUE(TemplateFile::write(QDir(files.path()).filePath(QStringLiteral("Shelf.tqz")), bean));
    QFile damaged(QDir(files.path()).filePath(QStringLiteral("Half.tqz")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(TemplateFile::encode(bean).left(20));
    // Closing flushes the 20 bytes to disk, so the reader finds a cut-off file rather than an
    // empty one.
    damaged.close();
    start_up_test::RecordingOpener opener;
    ServiceLocator::instance().put<TemplateOpener>(&opener);
    QStringList toasts;
    AppOverlay::setToastSink([&](const QString &text) { toasts << text; });

    // Started from the folder that holds the file; the running instance works in another one.
    StartArguments start = StartUp::parse({"tagwell", "--data", "D", "Shelf.tqz"});
    // resolveDocuments rewrites start.user in place and returns nothing on success; a returned
    // string is the reason for refusing.
    EXPECT_EQ(StartUp::resolveDocuments(start, files.path()), std::nullopt);
    EXPECT_EQ(start.user, QStringList{QDir(files.path()).filePath(QStringLiteral("Shelf.tqz"))});
    EXPECT_EQ(start.dataDir, "D") << "only documents are resolved";
    // There is no window to raise here, and the document must open all the same.
    StartUp::onSecondStart(start.user, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("Shelf")});
    EXPECT_TRUE(toasts.isEmpty());

    StartArguments missing = StartUp::parse({"tagwell", "Gone.tqz"});
    const std::optional<QString> refusal = StartUp::resolveDocuments(missing, files.path());
    ASSERT_TRUE(refusal);
    // The message gives the full path, built from the folder the start was made in, not the bare
    // name that was typed.
    EXPECT_EQ(*refusal, "no such file: " + QDir(files.path()).filePath(QStringLiteral("Gone.tqz")));
    EXPECT_FALSE(refusal->contains('\n'));
    EXPECT_EQ(StartUp::missingDocumentExit, 2);
    StartArguments none = StartUp::parse({"tagwell"});
    EXPECT_EQ(StartUp::resolveDocuments(none, files.path()), std::nullopt);

    // The running instance names a file it cannot open, and why, in one sentence.
    StartUp::onSecondStart({damaged.fileName()}, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    // Still the one from Shelf.tqz: the damaged file gave a toast and opened nothing.
    EXPECT_EQ(opener.opened.size(), 1);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.front().contains(QStringLiteral("Half.tqz"))) << toasts.front().toStdString();
    EXPECT_TRUE(toasts.front().endsWith(QStringLiteral("Half.tqz: the file is damaged or incomplete"))) << toasts.front().toStdString();
    EXPECT_FALSE(toasts.front().contains('\n'));
    EXPECT_LT(toasts.front().size(), 160);
    // This path skips resolveDocuments, so the running instance has to notice the missing file
    // itself, as it must when a file vanishes after the handover.
    StartUp::onSecondStart({QDir(files.path()).filePath(QStringLiteral("Gone.tqz"))}, nullptr);
    // Waiting for at least two, then asserting exactly two, makes a surplus toast fail at once
    // instead of running into the timeout.
    ASSERT_TRUE(waitUntil([&] { return toasts.size() >= 2; }));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts.back().contains(QStringLiteral("Gone.tqz: the file does not exist"))) << toasts.back().toStdString();

    // The sink writes to the local toasts list and must be gone before that list is.
    AppOverlay::setToastSink({});
    ServiceLocator::instance().remove<TemplateOpener>();
}

TEST(StartUp, QtsOwnDialogSettingsStayInTheSupportFolder)
{
    QTemporaryDir support;
    // Has to come before the dialog is made, so that its settings are already directed to the
    // support folder.
    StartUp::keepQtSettingsIn(support.path());
    {
        QFileDialog dialog(nullptr, QStringLiteral("Open"), support.path());
        // A native dialog would not write Qt's settings file, so the test insists on Qt's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        dialog.reject();
    } // the dialog keeps its history and view as it goes
    // QFileDialog stores its state under the organisation name QtProject, which QSettings turns
    // into this file name on Unix.
    EXPECT_TRUE(QFileInfo::exists(QDir(support.path()).filePath(QStringLiteral("QtProject.conf"))));
}
