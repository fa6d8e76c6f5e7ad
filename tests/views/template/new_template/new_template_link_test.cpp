// A label whose document is only in the cloud: the tab fetches its link from the local API server, once
// silently and once more with the error message.
#include "new_template_fixture.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "support/api_server_fixture.h"

#include <QDeadlineTimer>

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
        const QDeadlineTimer deadline(10000);
        while (!page.state().preEditJson && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        settle();
        return page;
    }

    TestApiServer server;
    QStringList netMessages;
};

TEST_F(NewTemplateTabLink, AnswerLoadsOnlyWhenItIsADocument)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool loaded;
        int requests;
        int messages;
    };
    const QByteArray document = storedLabel().editJsonString->toUtf8();
    const std::vector<Case> cases = {
        {"a document", 200, document, true, 1, 0},
        {"a document as a JSON text", 200, QByteArray::fromStdString(nlohmann::json(document.toStdString()).dump()),
         true, 1, 0},
        {"a JSON list", 200, "[{\"schema\": {}}]", false, 1, 0},
        {"a failure, twice", 500, "{}", false, 2, 1},
    };
    for (const Case &c : cases) {
        const QString path = QStringLiteral("/docs/") + QString::number(&c - cases.data()) + QStringLiteral(".json");
        server.route(QStringLiteral("GET"), path, [&c](ApiServer &, const ApiRequest &) {
            return ApiReply::bytes(c.status, c.body, "application/json");
        });
        netMessages.clear();
        toasts.clear();
        NewTemplatePage &page = openLinked(path);
        EXPECT_EQ(!page.state().controller().nodes.isEmpty(), c.loaded) << c.name;
        EXPECT_EQ(server.requests(path).size(), c.requests) << c.name;
        EXPECT_EQ(netMessages.size(), c.messages) << c.name;
        EXPECT_TRUE(toasts.isEmpty()) << c.name;
        EXPECT_TRUE(page.logic().isOld()) << c.name;
    }
}
