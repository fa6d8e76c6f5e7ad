// The feedback pane against the local API server. The form: validation, uploads one after the other, the
// request body read back by a second JSON reader, and what a success clears. The threads: collapsed
// conversations, support replies, the reply box, deletion and page loads. The pane: its tabs and unread badge.
#include "views/dialog/dialog_fixture.h"

#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "app/app_version.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/settings.h"
#include "app/app_test_env.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "app/utils/pick_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_number_pagination.h"
#include "design/rotation_animation_tap.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/feedback/feedback_tab_bar.h"
#include "views/home/feedback/feedback_tab_red_dot.h"
#include "views/home/feedback/record/feedback_more_dialog.h"
#include "views/home/feedback/record/feedback_record_cell.h"
#include "views/home/feedback/record/feedback_record_content.h"
#include "views/home/feedback/record/feedback_record_page.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/image/preview/image_preview_bean.h"
#include "views/image/preview/image_preview_page.h"
#include "views/menus/dialog_info_cell.h"
#include "views/scene/scene_tab_bar.h"
#include "views/home/feedback/send/feedback_send_page.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/scene/scene_empty_login_page.h"

#include <gtest/gtest.h>

#include "design/bn_dialog_helper.h"
#include "support/api_server_fixture.h"
#include "support/png_bytes.h"
#include "support/screen_context.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QVariantAnimation>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QEnterEvent>
#include <QJsonDocument>
#include <QJsonObject>

// Runs the feedback code against a local API server and records what it did: toasts, network
// messages and refresh events. SetUp replaces process-wide hooks and settings, and TearDown puts
// them back, so anything global that a new test changes needs a matching line there.
class FeedbackFixture : public DialogFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        app_test::openStores<FeedbackFixture>();
        DialogFixture::SetUp();
        // Messages from the network layer go to their own list, so the tests on toasts see just
        // what the application itself shows.
        ASSERT_TRUE(server.serveApp([this](const QString &text) { netMessages << text; }));
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        installDialogRegistryHooks();
        // Counts the refresh events on the bus, which lets a test see that a successful send asked
        // for a reload without building the thread list.
        refreshes = eventBus().on<FeedbackRefreshEvent>([this](const FeedbackRefreshEvent &) { ++refreshCount; });
        // The current printer is shared by the whole process. It is kept here and set again in
        // TearDown, since some tests replace it.
        savedDevice = CurrentPrinter::instance().device();
        // An empty value leaves device_info out of the request body, which the body tests rely on
        // as their starting point.
        EXPECT_TRUE(AppSettings::netDevice.set(QString()));
    }
    void TearDown() override
    {
        // Dialogs can lie on top of each other, so they are dismissed one by one until none is
        // left, and each gets time to finish closing.
        while (BNDialogHelper::dismiss())
            settle();
        // The handler writes to a member of this fixture, so it is cancelled before the fixture
        // goes away. The toast sink below captures this too and is replaced for the same reason.
        refreshes.cancel();
        PickUtil::setChooser({});
        // The count is static and decides which tab a pane opens on, so a leftover number would
        // change the next test.
        UserUtil::unreadNum = 0;
        CurrentPrinter::instance().set(savedDevice);
        AppOverlay::setToastSink({});
        // Signing out comes before releasing the server, so the session ends while the application
        // is still connected to it.
        UserUtil::signOut();
        server.releaseApp();
        DialogFixture::TearDown();
    }

    // Signs in and waits until that is done. The record supplies profile fields such as email or
    // pnumber, and by default it is empty.
    void signIn(const QString &userId, const Json &record = Json::object())
    {
        DialogFixture::waitFor(server.signIn(userId, record));
    }
    // Turns an asynchronous call into a plain value by waiting for the future first.
    template <class T>
    static T resultOf(const QFuture<T> &future)
    {
        DialogFixture::waitFor(future);
        return future.result();
    }
    // The last submission as a second reader sees it.
    QJsonObject lastSubmission() const
    {
        // Gives an empty object when nothing was submitted, so a check on a field then fails
        // instead of reading past the end. The parser is Qt's, separate from the nlohmann one used
        // elsewhere in these tests.
        const auto recorded = server.requests(FeedbackSendUtil::submitPath);
        return recorded.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(recorded.constLast().body).object();
    }
    static QByteArray png(QColor colour) { return pngBytes(solidImage({4, 4}, colour)); }

    // Threads as the form would send them, oldest first; the server lists the newest first.
    void addThreads(int count)
    {
        // Posts straight to the submit path without the form. With a count of 2, "thread 1" is
        // sent last and is therefore first in the list.
        for (int i = 0; i < count; ++i) {
            const Json body = {{"type", "BUG"}, {"content", QStringLiteral("thread %1").arg(i).toStdString()},
                               {"contact", "ann@example.com"}, {"artifacts", Json::array()}};
            // A failed ASSERT inside a helper leaves just the helper; the test that called it goes
            // on and fails on its own checks.
            ASSERT_TRUE(resultOf(netClient().post<NetResponse>(FeedbackSendUtil::submitPath, body)).has_value());
        }
    }
    // Hides the global function of the same name, hence the :: in the call. The extra settle runs
    // whether or not the condition was met, so queued interface work is finished before the caller
    // looks.
    static bool waitUntil(const std::function<bool()> &done, int ms = 60000)
    {
        const bool met = ::waitUntil(done, ms);
        settle();
        return met;
    }
    // The page number the last page load asked for.
    int lastPageAsked() const
    {
        // Zero stands for no page load since the requests were last cleared. Pages count from 1,
        // so the two cannot be confused.
        const auto loads = server.requests(FeedbackRecordUtil::pagePath);
        return loads.isEmpty() ? 0 : QUrlQuery(loads.constLast().query).queryItemValue("pn").toInt();
    }
    void pickPictures()
    {
        // The folder is static because the chooser set below hands out the path long after this
        // function has returned. The directory stays until the process ends.
        static QTemporaryDir folder;
        const QString path = folder.filePath("shot.png");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(png(Qt::magenta));
        file.close();
        // Answers every pick request with the same file and without a system dialog. TearDown
        // clears the chooser again.
        PickUtil::setChooser([path](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
    }
    // Presses one of the two buttons of the alert on top. The alert must already be open, so
    // callers wait for it first.
    void pressAlert(BNDialogButtonType button)
    {
        auto *alert = top<BNAlertDialog>();
        ASSERT_NE(alert, nullptr);
        click(button == BNDialogButtonType::positive ? alert->actionBar()->positiveButton()
                                                     : alert->actionBar()->negativeButton());
    }

    TestApiServer server;
    QStringList netMessages;
    EventSubscription refreshes;
    int refreshCount = 0;
    // The printer found by SetUp, put back by TearDown.
    DeviceBean savedDevice;
};

TEST_F(FeedbackFixture, submittedBodyKeepsItsKeyOrderAndCarriesThePrinterAsText)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    // Tests that call loadConfig also call close() at the end, here and for the thread list; keep
    // the two together.
    form.loadConfig();
    form.loadData();
    EXPECT_EQ(form.contact.text(), "ann@example.com");
    form.onType(1);
    form.content.setText("  The label shifts after the second copy  ");
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::blue));
    // The printer is set after loadData, so the body can hold its name only if it is read at the
    // time of sending.
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("TW-200"), QStringLiteral("AA:BB:CC:DD:EE:FF")));

    // sendData sends without clearing the form, so form.images is still there to compare with the
    // uploads below. onSend is the call that clears it after a success.
    ASSERT_TRUE(resultOf(form.sendData()));
    const QJsonObject body = lastSubmission();
    EXPECT_EQ(body.keys().size(), 6); // QJsonObject sorts: the order is checked on the raw text below
    const QByteArray raw = server.requests(FeedbackSendUtil::submitPath).constLast().body;
    // ordered_json keeps the keys in the order of the text, which QJsonObject does not.
    const Json parsed = Json::parse(raw.toStdString());
    QStringList order;
    for (const auto &[key, value] : parsed.items())
        order << QString::fromStdString(key);
    EXPECT_EQ(order, QStringList({"type", "app_version", "content", "contact", "artifacts", "additional"}));
    EXPECT_EQ(body["type"].toString(), "BUG");
    EXPECT_EQ(body["app_version"].toString(), AppVersion::text);
    // The spaces at both ends survive: trimming is for measuring the length, not for what is sent.
    EXPECT_EQ(body["content"].toString(), "  The label shifts after the second copy  ");
    EXPECT_FALSE(body.contains("device_info"));
    const QJsonArray artifacts = body["artifacts"].toArray();
    ASSERT_EQ(artifacts.size(), 2);
    // Each link serves the screenshot that was picked, in order.
    for (int i = 0; i < 2; ++i) {
        const QString link = artifacts[i].toObject()["link"].toString();
        ASSERT_TRUE(link.startsWith(server.origin())) << link.toStdString();
        // Downloads the link again and compares the bytes, which proves both that the upload was
        // stored and that the links follow the order of the pictures.
        const auto served = resultOf(netClient().getSimple(link));
        ASSERT_TRUE(served.has_value());
        EXPECT_EQ(*served, form.images[i]);
    }
    // additional is JSON inside a string, so it has to be parsed a second time to reach the
    // version and the payload.
    ASSERT_TRUE(body["additional"].isString());
    const QJsonObject additional = QJsonDocument::fromJson(body["additional"].toString().toUtf8()).object();
    EXPECT_EQ(additional["version"].toInt(), 1);
    EXPECT_EQ(additional["payload"].toObject()["name"].toString(), "TW-200");
    form.close();
}

TEST_F(FeedbackFixture, deviceInfoIsSentWhenSetAndNoPrinterLeavesOutAdditional)
{
    signIn("u1", {{"pnumber", "5550100"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadData();
    // This user has a number and no email, and the form takes the number as the contact.
    EXPECT_EQ(form.contact.text(), "5550100");
    // An empty printer must leave the key out altogether, not send it with an empty payload.
    CurrentPrinter::instance().set(DeviceBean());
    EXPECT_TRUE(AppSettings::netDevice.set(QStringLiteral("pc-7; Linux")));
    form.content.setText("Printing is slow on Mondays");
    ASSERT_TRUE(resultOf(form.sendData()));
    const QJsonObject body = lastSubmission();
    EXPECT_EQ(body["device_info"].toString(), "pc-7; Linux");
    EXPECT_FALSE(body.contains("additional"));
    EXPECT_TRUE(body["artifacts"].toArray().isEmpty());
    // The setting is stored outside the form, so it is emptied again to leave nothing for later
    // code to read.
    EXPECT_TRUE(AppSettings::netDevice.set(QString()));
}

TEST_F(FeedbackFixture, validationRefusesShortTextsAndEmptyContacts)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadData();
    // The length is measured after trimming and the minimum is 10. "   abcdefghi   " has 15
    // characters but 9 that count, so it is refused, while one more letter passes. Nine emoji are
    // 18 UTF-16 units and are still refused, so whole characters are counted. The content is
    // checked before the contact, and a contact of spaces counts as filled.
    struct Case {
        const char *content;
        const char *contact;
        const char *toast; // nullptr: sent
    } cases[] = {
        {"   abcdefghi   ", "ann@example.com", "hint_feedback"},
        {"   abcdefghij   ", "ann@example.com", nullptr},
        {"short", "", "hint_feedback"},
        {"abcdefghij", "", "hint_contact"},
        {"abcdefghij", "   ", nullptr},
        {"😀😀😀😀😀😀😀😀😀", "x", "hint_feedback"},
    };
    for (const Case &c : cases) {
        // Toasts and requests are cleared for each case, because a hint or a submission from an
        // earlier row would otherwise satisfy this one.
        toasts.clear();
        server.clearRequests();
        form.content.setText(QString::fromUtf8(c.content));
        form.contact.setText(QString::fromUtf8(c.contact));
        const bool sent = resultOf(form.onSend());
        settle();
        EXPECT_EQ(sent, c.toast == nullptr) << c.content;
        // A refused form must not reach the server at all, so the number of requests is checked
        // along with the return value.
        EXPECT_EQ(server.requests(FeedbackSendUtil::submitPath).size(), c.toast ? 0 : 1) << c.content;
        if (c.toast) {
            EXPECT_TRUE(toasts.contains(en(c.toast))) << c.content << " " << toasts.join('|').toStdString();
        }
    }
}

TEST_F(FeedbackFixture, successClearsAllButTheContactAndReloadsTheThreads)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadData();
    int rebuilds = 0;
    // Stands in for the widget that redraws the form. The check below asks for at least one call,
    // as the exact number is not part of the contract.
    form.rebuild = [&] { ++rebuilds; };
    form.onType(3);
    form.contact.setText("call me: 5550199");
    form.content.setText("Please add a dark theme to the editor");
    form.addImage(png(Qt::green));
    ASSERT_TRUE(resultOf(form.onSend()));
    settle();
    EXPECT_TRUE(toasts.contains(en("success_feedback")));
    // One success fires one refresh event, which is what makes the thread list load again.
    EXPECT_EQ(refreshCount, 1);
    // The kind goes back to index 0, SUGGESTION, although 3 was chosen. The contact stays as
    // typed, even though it differs from the profile's email.
    EXPECT_EQ(form.typeIndex, 0);
    EXPECT_EQ(form.typeValue, "SUGGESTION");
    EXPECT_TRUE(form.content.text().isEmpty());
    EXPECT_TRUE(form.images.isEmpty());
    EXPECT_EQ(form.contact.text(), "call me: 5550199");
    EXPECT_GT(rebuilds, 0);
}

TEST_F(FeedbackFixture, aFailedUploadSendsNoFeedbackAndKeepsTheForm)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadData();
    form.content.setText("The second screenshot will not upload");
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::blue));
    // The lambda is called on the spot to build the scripted answer: each request for an upload
    // address now gets status 500.
    server.script(QStringLiteral("/api/v1/oss/presigned"), [] {
        ApiScript refused;
        refused.status = 500;
        return refused;
    }());
    EXPECT_FALSE(resultOf(form.onSend()));
    settle();
    EXPECT_TRUE(server.requests(FeedbackSendUtil::submitPath).isEmpty());
    // Two pictures but one request: uploads run one after the other, and the first failure ends
    // the chain. The pictures stay in the form for another try.
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/oss/presigned")).size(), 1);
    EXPECT_EQ(form.images.size(), 2);
    EXPECT_EQ(refreshCount, 0);
}

TEST_F(FeedbackFixture, aChangeOfUserClearsTheFormAndTakesTheNewContact)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadConfig();
    form.loadData();
    form.content.setText("half-written");
    // Four pictures are added to show that the form stops at kMaxImages and ignores what goes
    // beyond it.
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    EXPECT_EQ(form.images.size(), FeedbackSendUtil::kMaxImages);
    signIn("u2", {{"pnumber", "5550111"}});
    // The event is fired by hand to tell the form about the new user. It then drops the draft of
    // the previous one and reads the contact afresh.
    eventBus().fire(UserChangeEvent{});
    settle();
    EXPECT_EQ(form.contact.text(), "5550111");
    EXPECT_TRUE(form.content.text().isEmpty());
    EXPECT_TRUE(form.images.isEmpty());
    UserUtil::signOut();
    eventBus().fire(UserChangeEvent{});
    settle();
    // With nobody signed in there is no profile to read, so the contact is emptied as well and the
    // last user's number does not stay behind.
    EXPECT_TRUE(form.contact.text().isEmpty());
    form.close();
}

TEST_F(FeedbackFixture, theFormShowsTheSignInPromptSignedOutAndTheAddCellOnlyBelowThree)
{
    {
        // The inner block destroys this pane before the next one is built, so the request check
        // after it covers a signed-out pane's whole life.
        FeedbackPage pane(appContext());
        EXPECT_NE(pane.findChild<SceneEmptyLoginPage *>(), nullptr);
        EXPECT_EQ(pane.findChild<QPushButton *>("submit"), nullptr);
    }
    EXPECT_TRUE(server.requests().isEmpty());
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackPage pane(appContext());
    EXPECT_EQ(pane.findChild<SceneEmptyLoginPage *>(), nullptr);
    FeedbackSendUtil *form = pane.sendUtil();
    for (int i = 0; i < 3; ++i)
        form->addImage(png(Qt::red));
    EXPECT_EQ(pane.findChild<QPushButton *>("addImage"), nullptr);
    // Deleting one of three pictures makes room again, so the add cell that was gone a moment ago
    // has to return.
    pane.findChild<QPushButton *>("deleteImage0")->click();
    settle();
    EXPECT_EQ(form->images.size(), 2);
    EXPECT_NE(pane.findChild<QPushButton *>("addImage"), nullptr);
    pane.findChild<QPushButton *>("kind2")->click();
    EXPECT_EQ(form->typeValue, "FEATURE");
}

TEST_F(FeedbackFixture, aScreenshotShowsSeeAndDeleteOnlyUnderThePointerAndTheDescriptionBoxFocusesItsText)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackPage pane(appContext());
    pane.resize(900, 640);
    // isVisible() is false for a child of a hidden window, so without show() the hover checks
    // below could not succeed.
    pane.show();
    FeedbackSendUtil *form = pane.sendUtil();
    form->addImage(png(Qt::red));
    settle();
    auto *cell = pane.findChild<QWidget *>("image0");
    ASSERT_NE(cell, nullptr);
    auto *see = pane.findChild<QPushButton *>("seeImage0");
    auto *remove = pane.findChild<QPushButton *>("deleteImage0");
    ASSERT_TRUE(see && remove);
    EXPECT_FALSE(see->isVisible());
    EXPECT_FALSE(remove->isVisible());
    // The enter and leave events are sent directly to the cell, so the test does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(40, 40), QPointF(40, 40), QPointF(40, 40));
    QApplication::sendEvent(cell, &enter);
    EXPECT_TRUE(see->isVisible());
    EXPECT_TRUE(remove->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell, &leave);
    EXPECT_FALSE(see->isVisible());

    // A press on the box's frame, below the text, puts the caret into the text.
    auto *box = pane.findChild<QWidget *>("descBox");
    auto *text = box->findChild<QPlainTextEdit *>();
    ASSERT_NE(text, nullptr);
    // Two pixels above the bottom edge is on the frame and not on the text. focusWidget() is asked
    // of the pane, because it reports the chosen child even when the window is not active.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 2));
    EXPECT_EQ(pane.focusWidget(), text);
}

TEST_F(FeedbackFixture, aFailingSecondUploadStopsBeforeTheThirdAndSendsNoFeedback)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form(SignedInUser::instance(), CurrentPrinter::instance(), eventBus(), ScreenSettings::application());
    form.loadData();
    form.content.setText("Three screenshots, the second will fail");
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        form.addImage(png(colour));
    // The counter is shared because the route handler keeps its own copy of the pointer and may be
    // called after this line's scope has moved on.
    auto stored = std::make_shared<int>(0);
    server.route("POST", "/oss/*", [stored](ApiServer &, const ApiRequest &) {
        // The first upload is stored with 204 and the second fails with 500. The third would
        // succeed, so its absence shows that the chain stopped.
        return ++*stored == 2 ? ApiReply::bytes(500, "disk full", "text/plain") : ApiReply::bytes(204, {}, "text/plain");
    });
    EXPECT_FALSE(resultOf(form.onSend()));
    settle();
    // An upload address is requested per picture just before its upload: two requests here, for
    // the first and the second, and none for the third.
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/oss/presigned")).size(), 2);
    EXPECT_TRUE(server.requests(FeedbackSendUtil::submitPath).isEmpty());
    EXPECT_EQ(form.images.size(), 3);
}

TEST_F(FeedbackFixture, conversationsCollapseToThreeAndSupportRepliesStandApart)
{
    signIn("u1");
    addThreads(2);
    const QStringList ids = feedbackThreadIds(server, "u1");
    // ids[0] is the newest thread and gets five support replies, enough to collapse. ids[1] gets
    // three, support, own, support, which is exactly what fits.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(addSupportReply(server, "u1", ids[0], QStringLiteral("answer %1").arg(i)));
    ASSERT_TRUE(addSupportReply(server, "u1", ids[1], "first"));
    const Json own = {{"belong", "FEEDBACK"}, {"target", ids[1].toStdString()}, {"content", "mine"}, {"artifacts", Json::array()}};
    ASSERT_TRUE(resultOf(netClient().post<NetResponse>(FeedbackRecordUtil::replyPath, own)).has_value());
    ASSERT_TRUE(addSupportReply(server, "u1", ids[1], "third"));

    FeedbackRecordUtil threads(eventBus());
    FeedbackRecordPage page(&threads);
    resultOf(threads.loadData());
    const auto cells = page.cells();
    ASSERT_EQ(cells.size(), 2);
    // Two threads fit on one page, so there is no page bar.
    EXPECT_EQ(page.pageBar(), nullptr);
    FeedbackRecordContent *five = cells[0]->conversation();
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->shownReplies(), 3);
    ASSERT_NE(five->seeLink(), nullptr);
    // The link names the total of 5, not the 2 replies that are hidden.
    EXPECT_EQ(FeedbackRecordContent::linkText(threads.list[0]), en("hint_feedback_see_all0") + "5" + en("hint_feedback_see_all1"));
    emit five->seeLink()->linkActivated("see");
    settle();
    // The conversation is fetched again after the click, since the page may have built new cells
    // and the old pointer could be stale.
    five = page.cells()[0]->conversation();
    EXPECT_EQ(five->shownReplies(), 5);
    EXPECT_EQ(FeedbackRecordContent::linkText(threads.list[0]), en("generic_pack_up"));

    FeedbackRecordContent *three = page.cells()[1]->conversation();
    EXPECT_EQ(three->shownReplies(), 3);
    // Three replies are all visible, so there is nothing to unfold and no link.
    EXPECT_EQ(three->seeLink(), nullptr);
    const QList<QLabel *> names = three->findChildren<QLabel *>();
    QStringList shownNames;
    for (QLabel *name : names) {
        // The object name tells the two sides apart, so the list proves both the order of the
        // replies and which side each one is drawn on.
        if (name->objectName() == "ownName" || name->objectName() == "supportName")
            shownNames << name->objectName() + ":" + name->text();
    }
    const QString support = "supportName:" + en("app_name") + " " + en("generic_assistant");
    EXPECT_EQ(shownNames, QStringList({support, "ownName:u1", support}));

    // A reply without a sender is the support team's, even for a user without an id.
    ChatBean anonymous;
    // With the id cleared, the user and the reply both have an empty sender id. A bare comparison
    // would call them equal, so an empty sender has to be ruled out separately.
    SignedInUser::instance().change([](UserBean &user) { user.id.clear(); });
    EXPECT_FALSE(anonymous.isMe());
    EXPECT_EQ(FeedbackRecordContent::senderName(anonymous), en("app_name") + " " + en("generic_assistant"));
}

// The four known kinds have their own texts. "PRAISE" and the empty string are not among them and
// fall back to the one for SUGGESTION.
TEST_F(FeedbackFixture, kindBadgesReadEveryUnknownKindAsASuggestion)
{
    const QList<QPair<QString, QString>> cases = {{"SUGGESTION", "hint_recommendations"}, {"BUG", "hint_found_bugs"},
                                                  {"FEATURE", "hint_desired_function"}, {"OTHER", "hint_other_problems"},
                                                  {"PRAISE", "hint_recommendations"}, {"", "hint_recommendations"}};
    for (const auto &[type, key] : cases)
        EXPECT_EQ(FeedbackRecordCell::kindKey(type), key) << type.toStdString();
}

TEST_F(FeedbackFixture, aReplyOfOnePictureSendsAnEmptyTextAndClosesTheBox)
{
    signIn("u1");
    addThreads(1);
    FeedbackRecordUtil threads(eventBus());
    FeedbackRecordPage page(&threads);
    resultOf(threads.loadData());
    // onReplay is a toggle: it opens the box here, and the button then offers to cancel.
    threads.onReplay(0);
    ASSERT_NE(page.cells()[0]->replyBox(), nullptr);
    EXPECT_EQ(page.cells()[0]->replayButton()->text(), en("generic_replay_cancel"));

    // Neither text nor pictures: the reply's own hint asks for the text.
    EXPECT_FALSE(resultOf(threads.onSend(0)));
    EXPECT_TRUE(toasts.contains(en("hint_feedback"))) << toasts.join('|').toStdString();
    EXPECT_TRUE(server.requests(FeedbackRecordUtil::replyPath).isEmpty());

    pickPictures();
    for (int i = 0; i < 4; ++i)
        threads.onAddImage(0);
    // The limit is 3: the fourth pick is refused with a hint and adds nothing. Deleting index 0
    // twice then removes the first two, since the rest move up, and leaves one.
    EXPECT_EQ(threads.list[0].replayImages.size(), FeedbackRecordUtil::kMaxImages);
    EXPECT_TRUE(toasts.contains(en("hint_feedback_img_limit")));
    threads.onDeleteImage(0, 0);
    threads.onDeleteImage(0, 0);
    ASSERT_EQ(threads.list[0].replayImages.size(), 1);

    // The id is copied before sending, because the reload after a success replaces the list it
    // comes from.
    const QString id = threads.list[0].id;
    EXPECT_TRUE(resultOf(threads.onSend(0)));
    const auto sent = server.requests(FeedbackRecordUtil::replyPath);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent[0].body).object();
    EXPECT_EQ(body["belong"].toString(), "FEEDBACK");
    EXPECT_EQ(body["target"].toString(), id);
    // toString() gives an empty text for a missing key too, so the presence of "content" is
    // checked first. The reply must carry the key even when just a picture is sent.
    ASSERT_TRUE(body.contains("content"));
    EXPECT_EQ(body["content"].toString(), "");
    ASSERT_EQ(body["artifacts"].toArray().size(), 1);
    QStringList order;
    const Json raw = Json::parse(sent[0].body.toStdString());
    for (const auto &[key, value] : raw.items())
        order << QString::fromStdString(key);
    EXPECT_EQ(order, QStringList({"belong", "target", "content", "artifacts"}));
    // The reload brings the reply back, and the box is closed.
    ASSERT_TRUE(waitUntil([&] { return !threads.list.isEmpty() && threads.list[0].chats.size() == 1; }));
    EXPECT_FALSE(threads.list[0].replayOpen);
    EXPECT_EQ(page.cells()[0]->replyBox(), nullptr);
    EXPECT_TRUE(threads.list[0].chats[0].isMe());
}

TEST_F(FeedbackFixture, cancellingTheReplyBoxDiscardsWhatWasTypedAndPicked)
{
    signIn("u1");
    addThreads(1);
    FeedbackRecordUtil threads(eventBus());
    resultOf(threads.loadData());
    pickPictures();
    threads.onReplay(0);
    threads.setReplyText(0, "half a reply");
    threads.onAddImage(0);
    // The second call closes the box and discards the draft; the third opens it again and must
    // find no text and no picture. Nothing is sent at any point.
    threads.onReplay(0);
    EXPECT_FALSE(threads.list[0].replayOpen);
    threads.onReplay(0);
    EXPECT_TRUE(threads.list[0].replayOpen);
    EXPECT_EQ(threads.list[0].replayText, QString());
    EXPECT_TRUE(threads.list[0].replayImages.isEmpty());
    EXPECT_TRUE(server.requests(FeedbackRecordUtil::replyPath).isEmpty());
}

TEST_F(FeedbackFixture, deletingThroughTheMenuOnTheLastPageOfThreeLoadsThePageBefore)
{
    signIn("u1");
    FeedbackPage::install(appContext());
    addThreads(17);
    FeedbackRecordUtil threads(eventBus());
    threads.loadConfig();
    FeedbackRecordPage page(&threads);
    // A page holds 8 threads, so 17 make pages of 8, 8 and 1. Page 3 therefore has a single
    // thread, and deleting it leaves that page empty.
    threads.page = 3;
    resultOf(threads.loadData());
    ASSERT_EQ(threads.totalPage, 3);
    ASSERT_EQ(threads.list.size(), 1);
    ASSERT_NE(page.pageBar(), nullptr);

    auto *anchor = new QWidget(host.get());
    anchor->setGeometry(900, 10, 24, 24);
    anchor->show();
    threads.onMore(anchor, 0);
    settle();
    auto *menu = top<FeedbackMoreDialog>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->deleteRow()->title(), en("generic_delete"));
    // The menu row does not delete by itself. It leads to a confirming alert, which has to be
    // waited for.
    menu->deleteRow()->tap();
    ASSERT_TRUE(waitUntil([this] { return top<BNAlertDialog>() != nullptr; }));
    // Cleared just before confirming, so the requests counted below are the single deletion and
    // the reload that follows it.
    server.clearRequests();
    pressAlert(BNDialogButtonType::positive);
    // All three conditions are needed: the page number can change before the rows arrive, and 8
    // rows are expected once page 2 is loaded.
    ASSERT_TRUE(waitUntil([&] { return threads.page == 2 && threads.list.size() == 8 && !threads.isLoading; }));
    EXPECT_EQ(server.requests(FeedbackRecordUtil::removePath).size(), 1);
    EXPECT_TRUE(toasts.contains(en("success_delete")));
    EXPECT_EQ(lastPageAsked(), 2);
    EXPECT_EQ(feedbackThreadIds(server, "u1").size(), 16);
    threads.close();
}

TEST_F(FeedbackFixture, aDeletionReloadsTheRightPage)
{
    signIn("u1");
    addThreads(17);
    FeedbackRecordUtil threads(eventBus());
    threads.loadConfig();
    // A page holding one thread steps back, so 3 becomes 2. Page 2 has eight threads and reloads
    // itself, and page 1 has none before it.
    const struct {
        int page;
        int expected;
    } cases[] = {{3, 2}, {2, 2}, {1, 1}};
    for (const auto &c : cases) {
        threads.page = c.page;
        resultOf(threads.loadData());
        server.clearRequests();
        // Just the event is fired and nothing is removed on the server, so all 17 threads remain
        // and each case starts from the same pages.
        eventBus().fire(FeedbackDeleteEvent{});
        // The requests were cleared above, so any number other than 0 comes from the reload that
        // this event caused.
        ASSERT_TRUE(waitUntil([&] { return lastPageAsked() != 0 && !threads.isLoading; })) << c.page;
        EXPECT_EQ(lastPageAsked(), c.expected) << c.page;
    }
    threads.close();
}

TEST_F(FeedbackFixture, aSlowEarlierPageArrivingLastIsDropped)
{
    signIn("u1");
    addThreads(10);
    const QStringList ids = feedbackThreadIds(server, "u1");
    FeedbackRecordUtil threads(eventBus());
    ApiScript slow;
    slow.delayMs = 800;
    server.script(FeedbackRecordUtil::pagePath, slow);
    QFuture<bool> first = threads.loadData();
    // The delay must be in force when the first request arrives, so the script is cleared only
    // after the server has recorded it. The second load then answers at once.
    ASSERT_TRUE(waitUntil([this] { return !server.requests(FeedbackRecordUtil::pagePath).isEmpty(); }));
    server.clearScript(FeedbackRecordUtil::pagePath);
    threads.page = 2;
    resultOf(threads.loadData());
    ASSERT_EQ(threads.list.size(), 2);
    // Waits for the late answer with the 8 threads of page 1. The list must keep its 2 rows, for
    // the load asked for last decides what is shown.
    resultOf(first);
    ASSERT_EQ(threads.list.size(), 2);
    // Counting from 0, ids 0 to 7 are on page 1, so ids[8] is the first thread of page 2.
    EXPECT_EQ(threads.list[0].id, ids[8]);
}

TEST_F(FeedbackFixture, threadPicturesHandTheViewerOnlyWebAddresses)
{
    const ImagePreviewBean bean = FeedbackRecordUtil::webPreview(
        {"https://cdn.example.com/a.png", "/etc/hosts", "file:///etc/hosts", server.origin() + "/oss/tagwell/b.png"}, 1);
    EXPECT_EQ(bean.index, 1);
    // Addresses that are not web addresses are replaced, not removed. Four go in and four come
    // out, so the index still points at the picture that was clicked.
    ASSERT_EQ(bean.images.size(), 4);
    EXPECT_EQ(bean.images[0].toString(), "https://cdn.example.com/a.png");
    for (int i : {1, 2}) {
        // The two local paths become byte arrays instead of addresses, and the viewer shows them
        // as failed pictures.
        EXPECT_EQ(bean.images[i].typeId(), QMetaType::QByteArray) << i;
        ImagePreviewItem shown(bean.images[i]);
        EXPECT_TRUE(shown.hasFailed()) << i;
    }
    EXPECT_EQ(bean.images[3].toString(), server.origin() + "/oss/tagwell/b.png");
}

TEST_F(FeedbackFixture, unreadRepliesOpenTheThreadsTabAndAreMarkedReadOnce)
{
    signIn("u1");
    addThreads(1);
    const QString id = feedbackThreadIds(server, "u1").first();
    for (int i = 0; i < 3; ++i)
        addSupportReply(server, "u1", id, "we are on it");
    // Loaded before the pane is built, because the pane picks its first tab from the unread count:
    // 3 opens the threads, 0 the form.
    EXPECT_EQ(resultOf(UserUtil::loadUnreadNum()), 3);
    server.clearRequests();
    FeedbackPage pane(appContext(), host.get());
    pane.resize(900, 600);
    pane.show();
    EXPECT_EQ(pane.tabController()->index(), 1);
    FeedbackTabRedDot *badge = pane.tabBar()->redDot();
    EXPECT_TRUE(badge->isBadgeShown());
    EXPECT_EQ(badge->badge()->text(), "3");
    // Opening on the threads marks the replies as read, and the badge goes once that has happened.
    // The server is then asked again to confirm that its own count is 0.
    ASSERT_TRUE(waitUntil([&] { return !badge->isBadgeShown(); }));
    EXPECT_EQ(UserUtil::unreadNum, 0);
    EXPECT_EQ(resultOf(UserUtil::loadUnreadNum()), 0);
    // Leaving the threads and coming back must not mark them again, as nothing is unread any more:
    // one request in total.
    click(pane.tabBar()->tab(0));
    click(pane.tabBar()->tab(1));
    settle();
    EXPECT_EQ(server.requests("/api/v1/chat/mark-read").size(), 1);
    ASSERT_TRUE(waitUntil([&] { return pane.recordPage()->cells().size() == 1; }));
}

TEST_F(FeedbackFixture, withoutUnreadRepliesThePaneOpensOnTheFormAndMarksNothing)
{
    signIn("u1");
    FeedbackPage pane(appContext(), host.get());
    pane.show();
    EXPECT_EQ(pane.tabController()->index(), 0);
    EXPECT_FALSE(pane.tabBar()->redDot()->isBadgeShown());
    // The pane loads its first page on its own. That request has to arrive before the list is
    // cleared, or it would be taken for one caused by the refresh button.
    waitUntil([this] { return !server.requests(FeedbackRecordUtil::pagePath).isEmpty(); });
    // Refresh on the form reloads nothing; on the threads it reloads the page.
    server.clearRequests();
    click(pane.tabBar()->refreshButton()->click());
    settle();
    EXPECT_TRUE(server.requests(FeedbackRecordUtil::pagePath).isEmpty());
    click(pane.tabBar()->tab(1));
    EXPECT_EQ(pane.tabController()->index(), 1);
    clock->advance(2000);
    pane.tabBar()->refreshButton()->animation()->stop(); // a turning icon takes no tap
    click(pane.tabBar()->refreshButton()->click());
    ASSERT_TRUE(waitUntil([this] { return !server.requests(FeedbackRecordUtil::pagePath).isEmpty(); }));
    // The threads were opened and reloaded with an unread count of 0, so there was nothing to
    // mark.
    EXPECT_TRUE(server.requests("/api/v1/chat/mark-read").isEmpty());
    // A change of user while the threads show marks what is unread at that moment.
    UserUtil::unreadNum = 2;
    eventBus().fire(UserChangeEvent{});
    // The count was set to 2 just before the event, so the mark depends on the number at that
    // moment and not on the one the pane started with.
    ASSERT_TRUE(waitUntil([this] { return server.requests("/api/v1/chat/mark-read").size() == 1; }));
}

TEST_F(FeedbackFixture, signedOutBothTabsAskToSignInAndNothingIsRequested)
{
    FeedbackPage pane(appContext(), host.get());
    pane.show();
    click(pane.tabBar()->tab(1));
    EXPECT_NE(pane.recordPage()->findChild<SceneEmptyLoginPage *>(), nullptr);
    // The event asks for a refresh of the feedback, which must send nothing while nobody is signed
    // in.
    eventBus().fire(SearchBarRefreshFeedbackEvent{});
    // A request the pane started would leave before one asked after it has come back.
    waitFor(netClient().get<Json>(QStringLiteral("/api/v1/locale/list")));
    // The one request recorded is the locale list the test itself asked for, so neither the pane,
    // the tab change nor the event sent any.
    EXPECT_EQ(server.requests().size(), 1);
}
