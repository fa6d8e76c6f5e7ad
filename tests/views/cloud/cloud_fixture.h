// The cloud pane in the home panes, against the local API server: ann's 45 cloud templates, the search
// bar's events as they reach the bus, and signing in and out.
#pragma once

#include "views/template/local/template_list_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "support/wait_until.h"
#include "views/cloud/view/cloud_page.h"
#include "views/home/index/home_panes.h"

#include <QUrlQuery>

#include <nlohmann/json.hpp>

class CloudFixture : public TemplateListFixture {
protected:
    using Json = nlohmann::ordered_json;
    using Query = QList<QPair<QString, QString>>;
    static constexpr const char *kTemplatesPath = "/api/v1/template/myself";

    void SetUp() override
    {
        TemplateListFixture::SetUp();
        CloudPage::install(eventBus());
        storeTemplates(45);
        heard_ = eventBus().onAll([this](const BusMessage &message) {
            if (const auto *search = message.as<SearchBarSearchCloudEvent>())
                heard << QStringLiteral("search:") + search->data;
            else if (const auto *grid = message.as<SearchBarGridCloudEvent>())
                heard << (grid->data ? QStringLiteral("grid") : QStringLiteral("list"));
            else if (message.is<SearchBarRefreshCloudEvent>())
                heard << QStringLiteral("refresh");
        });
        openWindow();
    }
    void TearDown() override
    {
        heard_.cancel();
        delete cloud.data();
        settle();
        UserUtil::resetUser();
        TemplateListFixture::TearDown();
    }

    void signOut()
    {
        netClient().storeToken(QString());
        UserUtil::resetUser();
    }
    void signIn() { server.signInByToken(QStringLiteral("ann")); }
    // Ann's cloud templates "1" (oldest) to "count" (newest).
    void storeTemplates(int count)
    {
        Json stored = Json::array();
        for (int number = 1; number <= count; ++number)
            stored.push_back({{"id", QStringLiteral("t%1").arg(number).toStdString()},
                              {"title", QString::number(number).toStdString()},
                              {"metadata", {{"width", 40.0}, {"height", 30.0}}},
                              {"utime", "2026-01-01T00:00:00Z"}});
        server.setDocument(QStringLiteral("templates:ann"), stored);
    }
    // The cloud pane as the home navigation builds it.
    CloudPage &shownPage(std::optional<int> index = std::nullopt)
    {
        HomePaneArgs args;
        args.fun = AppFun::template_net;
        args.cloudIndex = index;
        cloud = qobject_cast<CloudPage *>(HomePanes::build(args, nullptr));
        EXPECT_NE(cloud, nullptr);
        cloud->resize(1000, 640);
        cloud->show();
        settle();
        return *cloud;
    }
    QList<Query> templateQueries() const
    {
        QList<Query> queries;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(kTemplatesPath)))
            queries << QUrlQuery(request.query).queryItems(QUrl::FullyDecoded);
        return queries;
    }
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }

    QPointer<CloudPage> cloud;
    QStringList heard; // the search bar's events in order

private:
    EventSubscription heard_;
};
