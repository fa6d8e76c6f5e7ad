// The feedback form against the local API server: validation, uploads one after the other, the request
// body read back by a second JSON reader, and what a success clears.
#include "views/dialog/dialog_fixture.h"

#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "app/bean/login_bean.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/feedback/send/feedback_send_page.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/scene/scene_empty_login_page.h"

#include <gtest/gtest.h>

#include "design/bn_dialog_helper.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>

class FeedbackFixture : public DialogFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        static QTemporaryDir root;
        static const bool opened = [] {
            CacheUtil::init(root.path(), std::make_unique<MemoryCredentialStore>());
            return true;
        }();
        (void)opened;
        DialogFixture::SetUp();
        ASSERT_TRUE(server.start());
        qputenv(NetHost::developmentVariable, server.origin().toUtf8());
        netClient().configNet();
        netClient().setMessageSink([this](const QString &text) { netMessages << text; });
        netClient().clearErrorPause();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        installDialogRegistryHooks();
        refreshes = eventBus().on<FeedbackRefreshEvent>([this](const FeedbackRefreshEvent &) { ++refreshCount; });
        savedDevice = AppUtil::cur_device;
        CacheUtil::setNetDevice(QString());
    }
    void TearDown() override
    {
        while (BNDialogHelper::dismiss())
            settle();
        refreshes.cancel();
        AppUtil::cur_device = savedDevice;
        AppOverlay::setToastSink({});
        netClient().setMessageSink({});
        UserUtil::signOut();
        qunsetenv(NetHost::developmentVariable);
        DialogFixture::TearDown();
    }

    void signIn(const QString &userId, Json record = Json::object())
    {
        record["id"] = userId.toStdString();
        record["profile"] = {{"nickname", userId.toStdString()}};
        server.addUser(userId, record);
        const Json answer = {{"token", server.issueToken(userId).toStdString()}, {"user", record}};
        DialogFixture::waitFor(UserUtil::dealLoginData(LoginBean::fromJson(answer)));
    }
    template <class T>
    static T resultOf(const QFuture<T> &future)
    {
        DialogFixture::waitFor(future);
        return future.result();
    }
    // The last submission as a second reader sees it.
    QJsonObject lastSubmission() const
    {
        const auto recorded = server.requests(FeedbackSendUtil::submitPath);
        return recorded.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(recorded.constLast().body).object();
    }
    static QByteArray png(QColor colour)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QTemporaryDir serverDir;
    ApiServer server{serverDir.path()};
    QStringList netMessages;
    EventSubscription refreshes;
    int refreshCount = 0;
    DeviceBean savedDevice;
};

TEST_F(FeedbackFixture, submittedBodyKeepsItsKeyOrderAndCarriesThePrinterAsText)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form;
    form.loadConfig();
    form.loadData();
    EXPECT_EQ(form.contact.text(), "ann@example.com");
    form.onType(1);
    form.content.setText("  The label shifts after the second copy  ");
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::blue));
    AppUtil::cur_device = DeviceBean(QStringLiteral("TW-200"), QStringLiteral("AA:BB:CC:DD:EE:FF"));

    ASSERT_TRUE(resultOf(form.sendData()));
    const QJsonObject body = lastSubmission();
    EXPECT_EQ(body.keys().size(), 6); // QJsonObject sorts: the order is checked on the raw text below
    const QByteArray raw = server.requests(FeedbackSendUtil::submitPath).constLast().body;
    const Json parsed = Json::parse(raw.toStdString());
    QStringList order;
    for (const auto &[key, value] : parsed.items())
        order << QString::fromStdString(key);
    EXPECT_EQ(order, QStringList({"type", "app_version", "content", "contact", "artifacts", "additional"}));
    EXPECT_EQ(body["type"].toString(), "BUG");
    EXPECT_EQ(body["app_version"].toString(), AppUtil::version);
    EXPECT_EQ(body["content"].toString(), "  The label shifts after the second copy  ");
    EXPECT_FALSE(body.contains("device_info"));
    const QJsonArray artifacts = body["artifacts"].toArray();
    ASSERT_EQ(artifacts.size(), 2);
    // Each link serves the screenshot that was picked, in order.
    for (int i = 0; i < 2; ++i) {
        const QString link = artifacts[i].toObject()["link"].toString();
        ASSERT_TRUE(link.startsWith(server.origin())) << link.toStdString();
        const auto served = resultOf(netClient().getSimple(link));
        ASSERT_TRUE(served.has_value());
        EXPECT_EQ(*served, form.images[i]);
    }
    ASSERT_TRUE(body["additional"].isString());
    const QJsonObject additional = QJsonDocument::fromJson(body["additional"].toString().toUtf8()).object();
    EXPECT_EQ(additional["version"].toInt(), 1);
    EXPECT_EQ(additional["payload"].toObject()["name"].toString(), "TW-200");
    form.close();
}

TEST_F(FeedbackFixture, deviceInfoIsSentWhenSetAndNoPrinterLeavesOutAdditional)
{
    signIn("u1", {{"pnumber", "5550100"}});
    FeedbackSendUtil form;
    form.loadData();
    EXPECT_EQ(form.contact.text(), "5550100");
    AppUtil::cur_device = DeviceBean();
    CacheUtil::setNetDevice(QStringLiteral("pc-7; Linux"));
    form.content.setText("Printing is slow on Mondays");
    ASSERT_TRUE(resultOf(form.sendData()));
    const QJsonObject body = lastSubmission();
    EXPECT_EQ(body["device_info"].toString(), "pc-7; Linux");
    EXPECT_FALSE(body.contains("additional"));
    EXPECT_TRUE(body["artifacts"].toArray().isEmpty());
    CacheUtil::setNetDevice(QString());
}

TEST_F(FeedbackFixture, validationRefusesShortTextsAndEmptyContacts)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form;
    form.loadData();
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
        toasts.clear();
        server.clearRequests();
        form.content.setText(QString::fromUtf8(c.content));
        form.contact.setText(QString::fromUtf8(c.contact));
        const bool sent = resultOf(form.onSend());
        settle();
        EXPECT_EQ(sent, c.toast == nullptr) << c.content;
        EXPECT_EQ(server.requests(FeedbackSendUtil::submitPath).size(), c.toast ? 0 : 1) << c.content;
        if (c.toast) {
            EXPECT_TRUE(toasts.contains(en(c.toast))) << c.content << " " << toasts.join('|').toStdString();
        }
    }
}

TEST_F(FeedbackFixture, successClearsAllButTheContactAndReloadsTheThreads)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form;
    form.loadData();
    int rebuilds = 0;
    form.rebuild = [&] { ++rebuilds; };
    form.onType(3);
    form.contact.setText("call me: 5550199");
    form.content.setText("Please add a dark theme to the editor");
    form.addImage(png(Qt::green));
    ASSERT_TRUE(resultOf(form.onSend()));
    settle();
    EXPECT_TRUE(toasts.contains(en("success_feedback")));
    EXPECT_EQ(refreshCount, 1);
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
    FeedbackSendUtil form;
    form.loadData();
    form.content.setText("The second screenshot will not upload");
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::blue));
    server.script(QStringLiteral("/api/v1/oss/presigned"), [] {
        ApiScript refused;
        refused.status = 500;
        return refused;
    }());
    EXPECT_FALSE(resultOf(form.onSend()));
    settle();
    EXPECT_TRUE(server.requests(FeedbackSendUtil::submitPath).isEmpty());
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/oss/presigned")).size(), 1);
    EXPECT_EQ(form.images.size(), 2);
    EXPECT_EQ(refreshCount, 0);
}

TEST_F(FeedbackFixture, aChangeOfUserClearsTheFormAndTakesTheNewContact)
{
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackSendUtil form;
    form.loadConfig();
    form.loadData();
    form.content.setText("half-written");
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    form.addImage(png(Qt::red));
    EXPECT_EQ(form.images.size(), FeedbackSendUtil::kMaxImages);
    signIn("u2", {{"pnumber", "5550111"}});
    eventBus().fire(UserChangeEvent{});
    settle();
    EXPECT_EQ(form.contact.text(), "5550111");
    EXPECT_TRUE(form.content.text().isEmpty());
    EXPECT_TRUE(form.images.isEmpty());
    UserUtil::signOut();
    eventBus().fire(UserChangeEvent{});
    settle();
    EXPECT_TRUE(form.contact.text().isEmpty());
    form.close();
}

TEST_F(FeedbackFixture, theFormShowsTheSignInPromptSignedOutAndTheAddCellOnlyBelowThree)
{
    {
        FeedbackPage pane;
        EXPECT_NE(pane.findChild<SceneEmptyLoginPage *>(), nullptr);
        EXPECT_EQ(pane.findChild<QPushButton *>("submit"), nullptr);
    }
    EXPECT_TRUE(server.requests().isEmpty());
    signIn("u1", {{"email", "ann@example.com"}});
    FeedbackPage pane;
    EXPECT_EQ(pane.findChild<SceneEmptyLoginPage *>(), nullptr);
    FeedbackSendUtil *form = pane.sendUtil();
    for (int i = 0; i < 3; ++i)
        form->addImage(png(Qt::red));
    EXPECT_EQ(pane.findChild<QPushButton *>("addImage"), nullptr);
    pane.findChild<QPushButton *>("deleteImage0")->click();
    settle();
    EXPECT_EQ(form->images.size(), 2);
    EXPECT_NE(pane.findChild<QPushButton *>("addImage"), nullptr);
    pane.findChild<QPushButton *>("kind2")->click();
    EXPECT_EQ(form->typeValue, "FEATURE");
}
