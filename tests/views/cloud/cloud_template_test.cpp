// The cloud page's template list against the local API server seeded with 45 templates: what it asks,
// ticks, multi-select deletion and what a failed request leaves on screen.
#include "cloud_fixture.h"

#include "views/cloud/subview/cloud_bottom_menu.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/subview/cloud_top_menu.h"
#include "views/cloud/template/cloud_template_page.h"
#include "views/cloud/template/cloud_template_util.h"
#include "views/cloud/util/cloud_search_util.h"
#include "views/template/subview/template_list_body.h"
#include "design/bn_empty_page.h"
#include "views/cloud/subview/cloud_empty_page.h"

#include <QLabel>

class CloudTemplates : public CloudFixture {
protected:
    CloudTemplatePage &list()
    {
        if (!cloud)
            shownPage();
        auto *shown = qobject_cast<CloudTemplatePage *>(cloud->navBar()->body(0));
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    CloudTemplateUtil &util() { return *list().util(); }
    void waitLoaded()
    {
        waitUntil([this] { return !util().isLoading; });
    }
    QStringList titles()
    {
        QStringList found;
        for (const TemplateBean &bean : util().templates)
            found << bean.title;
        return found;
    }
    QList<QByteArray> removals() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(CloudTemplateUtil::removePath)))
            bodies << request.body;
        return bodies;
    }
};

TEST_F(CloudTemplates, EachQueryHoldsPageSizeOrderAndAKeywordOnlyWhenSet)
{
    waitLoaded();
    EXPECT_EQ(util().totalPage, 3);
    EXPECT_EQ(titles().first(), QStringLiteral("45"));
    CloudSearchUtil &search = *cloud->searchUtil();
    search.onSearch(QStringLiteral("4"));
    settle();
    waitLoaded();
    EXPECT_EQ(titles(), (QStringList{"45", "44", "43", "42", "41", "40", "34", "24", "14", "4"}));
    search.onSearch(QString());
    settle();
    waitLoaded();
    waitFor(util().onPageChange(2));
    EXPECT_EQ(titles().size(), 5);
    ASSERT_NE(list().bottomMenu()->pagination(), nullptr);
    search.onRefresh();
    settle();
    waitLoaded();
    const QList<Query> expected{
        {{"pn", "1"}, {"ps", "20"}, {"orderdirection", "DESC"}},
        {{"pn", "1"}, {"ps", "20"}, {"kw", "4"}, {"orderdirection", "DESC"}},
        {{"pn", "1"}, {"ps", "20"}, {"orderdirection", "DESC"}},
        {{"pn", "3"}, {"ps", "20"}, {"orderdirection", "DESC"}},
        {{"pn", "1"}, {"ps", "20"}, {"orderdirection", "DESC"}},
    };
    EXPECT_EQ(templateQueries(), expected);
}

TEST_F(CloudTemplates, TicksFollowTheTickAllBoxAndTheLastHandTick)
{
    storeTemplates(0);
    waitLoaded();
    util().onCheckAll();
    EXPECT_EQ(shownToasts, QStringList{tr("empty_data")});
    EXPECT_FALSE(util().isCheckAll);

    storeTemplates(3);
    waitFor(util().onRefresh());
    util().onCheckOne(0);
    EXPECT_EQ(util().checkCount, 1);
    ASSERT_NE(list().topMenu()->deleteButton(), nullptr);
    util().onCheckAll();
    EXPECT_EQ(util().checkCount, 3);
    EXPECT_TRUE(util().isCheckAll);
    util().onCheckAll();
    EXPECT_EQ(util().checkCount, 0);
    EXPECT_EQ(list().topMenu()->deleteButton(), nullptr);
    for (int row = 0; row < 3; ++row)
        util().onCheckOne(row);
    EXPECT_TRUE(util().isCheckAll);

    // A reload drops the ticks.
    waitFor(util().onRefresh());
    EXPECT_EQ(util().checkCount, 0);
}

TEST_F(CloudTemplates, DeletingTickedTemplatesRemovesThemWithTheirLocalRowsUnlessOneIsOpen)
{
    const TemplateBean local = addTemplate(QStringLiteral("45"), 40, 30, QStringLiteral("t45"));
    waitLoaded();
    util().onCheckOne(0);
    util().onCheckOne(1);
    // The newest is open in a tab: nothing is asked or removed.
    TemplateBean open = util().templates[0];
    page->logic()->addTemplateTab(open);
    settle();
    waitFor(util().onDelete());
    EXPECT_EQ(shownToasts, QStringList{tr("hint_template_open_close")});
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(removals().isEmpty());

    MainLogic::closedAllTemplate();
    settle();
    QStringList deleted;
    EventSubscription heardDeletes = eventBus().onAll([&deleted](const BusMessage &message) {
        if (message.is<TemplateLocalDeleteEvent>())
            deleted << QStringLiteral("local");
        else if (message.is<TemplateNetDeleteEvent>())
            deleted << QStringLiteral("net");
    });
    QFuture<bool> deleting = util().onDelete();
    settle();
    press(BNDialogButtonType::positive);
    waitFor(deleting);
    waitLoaded();
    EXPECT_TRUE(deleting.result());
    ASSERT_EQ(removals().size(), 1);
    EXPECT_EQ(nlohmann::json::parse(removals().first().toStdString()), nlohmann::json::parse(R"({"ids":["t45","t44"]})"));
    EXPECT_FALSE(CacheDBUtil::queryOneTemplate(local.db_id, QString()).has_value());
    EXPECT_EQ(deleted, (QStringList{"local", "net"}));
    EXPECT_EQ(titles().first(), QStringLiteral("43"));
    EXPECT_EQ(util().checkCount, 0);
}

TEST_F(CloudTemplates, AFailedRequestShowsAnEmptyListNotTheRowsBefore)
{
    waitLoaded();
    ASSERT_EQ(titles().size(), 20);
    server.script(QString::fromLatin1(CloudTemplateUtil::path), {500, {}, {}, {}, 0, false});
    waitFor(util().onPageChange(1));
    EXPECT_TRUE(util().templates.isEmpty());
    EXPECT_EQ(util().totalPage, 1);
    EXPECT_NE(list().body()->emptyView(), nullptr);
    EXPECT_EQ(list().body()->cellView()->count(), 0);
}

TEST_F(CloudTemplates, AnUnreachableServerShowsTheNetworkErrorStateNotAnEmptyAccount)
{
    waitLoaded();
    const auto shownText = [this] {
        auto *empty = dynamic_cast<CloudEmptyPage *>(list().body()->emptyView());
        return empty ? empty->emptyPage()->textLabel()->text() : QString();
    };
    ApiScript down;
    down.refuse = true;
    server.script(QString::fromLatin1(CloudTemplateUtil::path), down);
    waitFor(util().onRefresh());
    EXPECT_TRUE(util().isNetError);
    EXPECT_EQ(shownText(), LocaleTextUtil::text(QStringLiteral("dialog_check_net")));

    // Once it answers, the list is back; an account without templates says so.
    server.clearScript(QString::fromLatin1(CloudTemplateUtil::path));
    server.setDocument(QStringLiteral("templates:ann"), Json::array());
    waitFor(util().onRefresh());
    EXPECT_FALSE(util().isNetError);
    EXPECT_EQ(shownText(), LocaleTextUtil::text(QStringLiteral("empty_template")));
}
