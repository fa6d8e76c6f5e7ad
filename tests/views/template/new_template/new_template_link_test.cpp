// A label whose document is only in the cloud: the tab fetches its link from the local API server, once
// silently and once more with the error message.
#include "new_template_fixture.h"

#include "api_server/api_server.h"
#include "api_server/api_test_client.h"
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
    const QByteArray document = *storedLabel().editJsonString;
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

// The local server's gallery is what a fresh `make run` shows: each of its templates opens, as a tap in the
// gallery opens it, with the label its cover shows, at its size.
TEST_F(NewTemplateTabLink, EachTemplateOfTheServersOwnGalleryOpensWithItsLabel)
{
    const api_test::Json gallery =
        api_test::fetch(QStringLiteral("GET"), server.origin() + QStringLiteral("/api/v1/template/query?pn=1&ps=20")).json();
    const api_test::Json &list = gallery.at("data").at("list");
    ASSERT_FALSE(list.empty()) << gallery.dump();
    for (const api_test::Json &entry : list) {
        const TemplateBean tapped = TemplateBean::fromJson(entry).copyNew();
        SCOPED_TRACE(tapped.title.toStdString());
        NewTemplatePage &page = open(tapped);
        ASSERT_TRUE(waitUntil([&] { return page.state().preEditJson.has_value(); })) << "the load did not end";
        settle();
        EXPECT_TRUE(page.state().unreadable.isEmpty()) << page.state().unreadable.toStdString();
        const nlohmann::json opened = nlohmann::json::parse(page.state().controller().exportJson().toStdString());
        // The document's size is in points, its scale per millimetre.
        const nlohmann::json &schema = opened.at("schema");
        EXPECT_DOUBLE_EQ(schema.at("size").at("width").get<double>(),
                         entry.at("metadata").at("width").get<double>() * schema.at("scale").get<double>());
        EXPECT_DOUBLE_EQ(schema.at("size").at("height").get<double>(),
                         entry.at("metadata").at("height").get<double>() * schema.at("scale").get<double>());
        std::vector<std::string> kinds;
        for (const nlohmann::json &node : opened.at("templates"))
            kinds.push_back(node.at("code").get<std::string>());
        EXPECT_EQ(kinds, (std::vector<std::string>{"text", "text", "barcode"})) << opened.dump();
    }
}
