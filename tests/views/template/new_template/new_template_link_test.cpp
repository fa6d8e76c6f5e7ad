// A label whose document is only in the cloud: the tab fetches its link from the local API server, once
// silently and once more with the error message.
#include "new_template_fixture.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/utils/cache/local_templates.h"
#include "support/api_server_fixture.h"
#include "support/wait_until.h"

#include <vector>

class NewTemplateTabLink : public NewTemplateFixture {
protected:
    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        ASSERT_TRUE(server.start());
        NetClient::instance().setMessageSink([this](const QString &text) { netMessages << text; });
        NetClient::instance().clearErrorPause();
    }
    void TearDown() override
    {
        NetClient::instance().setMessageSink({});
        NewTemplateFixture::TearDown();
    }

    // Opens a tab of a record that has nothing but its cloud link, and waits until its load ended.
    NewTemplatePage &openLinked(const QString &path)
    {
        TemplateBean bean;
        bean.title = QStringLiteral("Cloud label");
        bean.width = 40;
        bean.height = 30;
        bean.link = server.origin() + path;
        NewTemplatePage &page = open(bean);
        EXPECT_TRUE(waitUntil([&] { return page.state().preEditJson.has_value(); })) << "the load did not end";
        settle();
        return page;
    }

    TestApiServer server;
    QStringList netMessages;
};

TEST_F(NewTemplateTabLink, AnswerLoadsOnlyWhenItIsADocumentAndAnyOtherKeepsTheTabFromSavingOverIt)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool loaded;
        int requests;
        int messages;
        const char *unreadable; // the reason the user is told, or none
    };
    const QByteArray document = storedLabel().editJsonString->toUtf8();
    const std::vector<Case> cases = {
        {"a document", 200, document, true, 1, 0, nullptr},
        {"a document as a JSON text", 200, QByteArray::fromStdString(nlohmann::json(document.toStdString()).dump()),
         true, 1, 0, nullptr},
        {"a JSON list", 200, "[{\"schema\": {}}]", false, 1, 0, "the answer is not a label document"},
        {"a document cut short", 200, document.left(document.size() / 2), false, 1, 0, "the document is not JSON"},
        {"a failure, twice", 500, "{}", false, 2, 1, "the document could not be downloaded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/docs/") + QString::number(&c - cases.data()) + QStringLiteral(".json");
        server.route(QStringLiteral("GET"), path, [&c](ApiServer &, const ApiRequest &) {
            return ApiReply::bytes(c.status, c.body, "application/json");
        });
        netMessages.clear();
        toasts.clear();
        NewTemplatePage &page = openLinked(path);
        EXPECT_EQ(!page.state().controller().nodes.isEmpty(), c.loaded);
        EXPECT_EQ(server.requests(path).size(), c.requests);
        EXPECT_EQ(netMessages.size(), c.messages);
        EXPECT_TRUE(toasts.isEmpty());
        EXPECT_TRUE(page.logic().isOld());
        if (!c.unreadable) {
            EXPECT_TRUE(page.state().unreadable.isEmpty());
            EXPECT_TRUE(alertText().isEmpty());
            continue;
        }
        EXPECT_TRUE(page.state().unreadable.startsWith(QLatin1String(c.unreadable))) << page.state().unreadable.toStdString();
        // The user is told why, and the empty label never goes over the cloud copy.
        EXPECT_TRUE(alertText().contains(page.state().unreadable)) << alertText().toStdString();
        overlays().dismiss();
        settle();
        const qsizetype rows = LocalTemplates::query(1, {}).size();
        netMessages.clear();
        const QFuture<bool> saved = page.logic().onSave();
        waitFor(saved);
        EXPECT_FALSE(saved.result());
        EXPECT_EQ(netMessages, QStringList{NewTemplateLogic::unreadableMessage(page.state().unreadable)});
        EXPECT_EQ(LocalTemplates::query(1, {}).size(), rows);
    }
}
