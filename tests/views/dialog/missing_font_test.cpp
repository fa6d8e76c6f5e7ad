/*
 * Runs the missing-font dialog from its question to its final answer, with the downloads served by
 * a local API server and written to the real fonts folder of the cache. Most tests build font
 * entries, let the fixture open the dialog and press its positive button, then wait for the answer
 * and compare toasts, files and server requests. The last test needs no server and checks only how
 * an address is turned into a file path.
 */
#include "dialog_fixture.h"

#include "api_server/api_server.h"
#include "app/utils/catalogues.h"
#include "app/utils/service_locator.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_title_bar.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/served_object.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/missing_font_dialog.h"
#include "views/dialog/missing_font_logic.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace {

// A small font file from Debian's Noto package, which the project installs.
QByteArray fixtureFont()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansLycian-Regular.ttf"));
    // A font that cannot be opened gives an empty array, which the three-font test rules out
    // before it serves the bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Fonts served by the local API server from its object store.
class MissingFontTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        MissingFontDialog::installPage(appContext());
        // A fatal failure in setup makes the test framework skip the test body, so no download is
        // tried without a running server.
        ASSERT_TRUE(server.start());
        // The folder lies on disk and outlives a test, while some tests compare its whole listing,
        // so each one starts with it empty.
        QDir(CacheHelper::fontsPath()).removeRecursively();
        QDir().mkpath(CacheHelper::fontsPath());
    }

    static LvFontFamily font(const QString &name, const QString &address)
    {
        return LvFontFamily(name, name, QUrl(address).fileName(), address);
    }
    // Opens the dialog, starts the download and hands back the answer, which may still be pending,
    // so callers wait for it or cancel. The dialog stays reachable through the fixture for checks
    // made meanwhile.
    QFuture<std::optional<MissingFontDialogResult>> openAndDownload(const QList<LvFontFamily> &fonts)
    {
        auto answer = showMissingFontDialog(fonts);
        settle();
        dialog = top<MissingFontDialog>();
        // This is an EXPECT because the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_NE(dialog, nullptr);
        counters.clear();
        // Connected before the click so that the first state, such as "0/3", is recorded too. The
        // dialog is the context object, so the connection ends with it.
        QObject::connect(dialog->logic(), &MissingFontLogic::updateUI, dialog, [this] {
            const MissingFontState &state = dialog->logic()->state();
            counters << QStringLiteral("%1/%2").arg(state.doneCount()).arg(state.fonts.size());
        });
        click(dialog->alert()->actionBar()->positiveButton());
        return answer;
    }
    bool fontFile(const QString &name) const { return QFile::exists(CacheHelper::fontsPath() + "/" + name); }

    TestApiServer server;
    // Becomes null by itself once the dialog is destroyed.
    QPointer<MissingFontDialog> dialog;
    QStringList counters;
};

TEST_F(MissingFontTest, QuestionNamesTheCountAndCancelClosesWithCancel)
{
    auto answer = showMissingFontDialog({font("A", "http://x/a.ttf"), font("B", "http://x/b.ttf")});
    settle();
    auto *shown = top<MissingFontDialog>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(appContext().services.locator.find<MissingFontLogic>(), shown->logic());
    EXPECT_EQ(shown->alert()->titleBar()->title(), en("hint_missing_font"));
    auto *message = qobject_cast<BNAlertMessageWidget *>(shown->alert()->content());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Missing fonts: 2. Download them now?"));
    // A point near the host's corner lies outside the dialog, on the mask behind it.
    clickAt({5, 5});
    EXPECT_FALSE(answer.isFinished()) << "the mask does not close it";

    click(shown->alert()->actionBar()->negativeButton());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), MissingFontDialogResult::cancel);
    // The click alone finishes the answer, but the logic is looked up again only after pending
    // events have run.
    settle();
    EXPECT_EQ(appContext().services.locator.find<MissingFontLogic>(), nullptr) << "the controller leaves with its view";
}

TEST_F(MissingFontTest, ThreeFontsAreFetchedOneAfterTheOther)
{
    const QByteArray bytes = fixtureFont();
    ASSERT_FALSE(bytes.isEmpty());
    const QList<LvFontFamily> fonts = {font("Alpha", serveObject(server, "fonts/alpha.ttf", bytes)),
                                       font("Beta", serveObject(server, "fonts/beta.ttf", bytes)),
                                       font("Gamma", serveObject(server, "fonts/gamma.ttf", bytes))};
    // A downloaded file counts as a font of the group that names it.
    nlohmann::ordered_json group{{"locale", "en_US"}, {"fonts", nlohmann::ordered_json::array()}};
    // Each link repeats the download address of its font, which ties the downloaded file to this
    // group.
    for (const LvFontFamily &entry : fonts)
        group["fonts"].push_back({{"id", entry.fontFamily.toStdString()}, {"link", entry.downloadUrl->toStdString()}});
    Catalogues::instance().font_groups.set({FontGroupBean::fromJson(group)});
    auto answer = openAndDownload(fonts);
    ASSERT_NE(dialog->progress(), nullptr);
    EXPECT_EQ(dialog->progress()->counterText(), "0/3");
    EXPECT_EQ(dialog->alert()->titleBar()->title(), en("hint_downloading_fonts"));
    // Either form is accepted while downloading: the action bar has no positive button, or it has
    // one that is hidden.
    EXPECT_TRUE(dialog->alert()->actionBar()->positiveButton() == nullptr
                || dialog->alert()->actionBar()->positiveButton()->isHidden());
    waitFor(answer);
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), MissingFontDialogResult::download_done);
    // One entry per state update: the start, then one after each font, so a skipped or doubled
    // update would show here.
    EXPECT_EQ(counters, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
    EXPECT_TRUE(toasts.isEmpty()) << "no summary when every font arrived";
    for (const char *name : {"alpha.ttf", "beta.ttf", "gamma.ttf"})
        EXPECT_TRUE(fontFile(name)) << name;
    EXPECT_EQ(Catalogues::instance().downloadedFonts.get().size(), 3) << "each success registers the fonts folder again";
    EXPECT_EQ(server.requests().size(), 3);
    // The catalogues are a single shared instance, so the group is taken out again for the tests
    // that follow.
    Catalogues::instance().font_groups.set({});
}

TEST_F(MissingFontTest, AFailedFontIsToastedAndCountedInTheSummary)
{
    const QByteArray bytes = fixtureFont();
    const QString broken = serveObject(server, "fonts/broken.ttf", bytes);
    // The object itself is stored with good bytes; the scripted 500 answer is what makes this
    // download fail.
    server.script("/oss/fonts/broken.ttf", {500, {}, {}, {}, 0, false});
    auto answer =
        openAndDownload({font("Broken", broken), font("Fine", serveObject(server, "fonts/fine.ttf", bytes))});
    waitFor(answer);
    ASSERT_TRUE(answer.isFinished());
    // A failed font does not change the result: the run still ends as done, and the failure shows
    // only in the toasts.
    EXPECT_EQ(answer.result(), MissingFontDialogResult::download_done);
    // Whole sentences, the count's noun agreeing with it.
    EXPECT_EQ(toasts, (QStringList{"Could not download Broken", "1 font failed to download"}));
    EXPECT_FALSE(fontFile("broken.ttf"));
    EXPECT_TRUE(QDir(CacheHelper::fontsPath()).entryList({"broken*"}, QDir::Files).isEmpty())
        << "no partial file is left";
    EXPECT_TRUE(fontFile("fine.ttf"));
}

TEST_F(MissingFontTest, CancelDuringTheSecondStopsEverything)
{
    const QByteArray bytes = fixtureFont();
    server.script("/oss/fonts/slow.ttf", {0, {}, {}, {}, 5000, false});
    auto answer = openAndDownload({font("First", serveObject(server, "fonts/first.ttf", bytes)),
                                   font("Slow", serveObject(server, "fonts/slow.ttf", bytes)),
                                   font("Third", serveObject(server, "fonts/third.ttf", bytes))});
    MissingFontLogic *logic = dialog->logic();
    // The first download can take seconds on a busy machine; the slow one then stays current for five.
    ASSERT_TRUE(waitUntil([&] { return logic->state().current && logic->state().current->name == "Slow"; }));
    ASSERT_EQ(logic->state().current->name, "Slow");
    // Holding a share of the token keeps it readable after the cancel, whatever the logic does
    // with its own.
    std::shared_ptr<NetCancelToken> token = logic->state().cancelToken;

    click(dialog->alert()->actionBar()->negativeButton());
    ASSERT_TRUE(answer.isFinished());
    // Cancelling during a download gives its own result, distinct from the plain cancel given at
    // the question.
    EXPECT_EQ(answer.result(), MissingFontDialogResult::download_cancel);
    EXPECT_TRUE(token->isCancelled());
    EXPECT_EQ(token->reason(), en("generic_cancel"));
    // The cancel aborts the transfer and drops its answer at once, so nothing is left to wait for.
    settle();
    // The interrupted font is not treated as a failure, so neither its own toast nor a summary
    // appears.
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(fontFile("first.ttf"));
    EXPECT_FALSE(fontFile("slow.ttf"));
    // Fonts are fetched in turn, so a cancel during the second means the third was never asked
    // for.
    EXPECT_TRUE(server.requests("/oss/fonts/third.ttf").isEmpty());
}

TEST_F(MissingFontTest, AddressesSharingTheirLastSegmentWriteOneFile)
{
    const QByteArray bytes = fixtureFont();
    auto answer = openAndDownload(
        {font("One", serveObject(server, "a/same.ttf", bytes)), font("Two", serveObject(server, "b/same.ttf", bytes))});
    waitFor(answer);
    EXPECT_EQ(answer.result(), MissingFontDialogResult::download_done);
    // Both addresses end in "same.ttf" and so map to one path; the second font neither fails nor
    // gets a name of its own.
    EXPECT_EQ(QDir(CacheHelper::fontsPath()).entryList(QDir::Files), QStringList{"same.ttf"});
}

TEST_F(MissingFontTest, AddressWithoutAPlainFileNameCountsAsFailed)
{
    const QByteArray bytes = fixtureFont();
    // The encoded slash keeps "..%2Fx.ttf" a single segment of the address, but decoded it reads
    // "../x.ttf", which would land beside the fonts folder.
    const QString escaping = server.origin() + "/oss/fonts/..%2Fx.ttf";
    // The second address ends in a slash, so its last segment is empty and offers no file name.
    auto answer = openAndDownload({font("Escape", escaping), font("Bare", server.origin() + "/oss/fonts/"),
                                   font("Fine", serveObject(server, "fonts/fine.ttf", bytes))});
    waitFor(answer);
    EXPECT_EQ(answer.result(), MissingFontDialogResult::download_done);
    EXPECT_EQ(toasts, (QStringList{"Could not download Escape", "Could not download Bare", "2 fonts failed to download"}));
    // Looks in the parent of the fonts folder, where the decoded name would have pointed.
    EXPECT_FALSE(QFile::exists(QFileInfo(CacheHelper::fontsPath()).path() + "/x.ttf"));
    EXPECT_EQ(QDir(CacheHelper::fontsPath()).entryList(QDir::Files), QStringList{"fine.ttf"});
    EXPECT_EQ(server.requests().size(), 1) << "a refused address is never requested";
}

class MissingFontPathTest : public DialogFixture {};

TEST_F(MissingFontPathTest, OnlyPlainNamesLandInTheFontsFolder)
{
    struct Case {
        const char *address;
        const char *name; // empty: refused
    };
    // The name is judged after decoding: "%20" becomes a space and is kept, while "%2F", "%5C" and
    // "%2E%2E" turn into a slash, a backslash and "..", which are refused. A query is not part of
    // the name, so "a.ttf?v=2" gives "a.ttf".
    const Case cases[] = {{"https://cdn.example/f/Noto%20Sans.ttf", "Noto Sans.ttf"},
                          {"https://cdn.example/f/a.ttf?v=2", "a.ttf"},
                          {"https://cdn.example/f/..%2Fx.ttf", ""},
                          {"https://cdn.example/f/..", ""},
                          {"https://cdn.example/f/%2E%2E", ""},
                          {"https://cdn.example/f/a%5Cb.ttf", ""},
                          {"https://cdn.example/", ""},
                          {"", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        const auto path = MissingFontLogic::fontFilePath(QString::fromUtf8(c.address));
        // The first character of an empty string is the terminating zero, so refused cases take
        // the else branch and expect no path at all.
        if (*c.name)
            EXPECT_EQ(path, CacheHelper::fontsPath() + "/" + c.name);
        else
            EXPECT_EQ(path, std::nullopt);
    }
}
