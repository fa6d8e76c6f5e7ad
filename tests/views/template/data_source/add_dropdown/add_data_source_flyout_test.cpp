// The data-source flyout against the local API server: when it asks for the document list, what each
// answer shows, and what each choice hands back to its opener.
#include "views/dialog/dialog_fixture.h"

#include "api_server/api_server.h"
#include "app/app_test_env.h"
#include "design/bn_click.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/flyout_controller.h"
#include "support/api_server_fixture.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/data_source/add/add_dropdown/add_data_source_dropdown.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

class AddDataSourceFlyout : public DialogFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        app_test::openStores<AddDataSourceFlyout>();
        DialogFixture::SetUp();
        ASSERT_TRUE(server.serveApp([this](const QString &text) { netMessages << text; }));
        server.signInByToken(QStringLiteral("ann"));
        server.setDocument(QStringLiteral("documents:ann"),
                           Json::array({{{"id", "1"}, {"name", "goods.csv"}, {"type", "CSV"}, {"extension", "csv"}},
                                        {{"id", "2"}, {"name", "shop"}, {"type", "POSTGRES"}},
                                        {{"id", "3"}, {"name", "prices of the goods.xlsx"}, {"type", "EXCEL"}, {"extension", "xlsx"}}}));
        anchor = new CustomFlyoutTargetBuilder([](CustomFlyoutTargetBuilder &) { return new QLabel("Data"); }, {}, host.get());
        anchor->setGeometry(100, 100, 120, 32);
        anchor->show();
    }
    void TearDown() override
    {
        controller.close();
        settle();
        dialogPages() = {};
        server.releaseApp();
        DialogFixture::TearDown();
    }

    // Opens the flyout on the anchor; the future gives what it closed with.
    QFuture<QVariant> open()
    {
        auto closed = controller.showFlyout(anchor, [](FlyoutOverlay *) { return new AddDataSourceDropdown; }, {});
        settle();
        return closed;
    }
    AddDataSourceDropdown *flyout() const
    {
        return controller.overlay() ? qobject_cast<AddDataSourceDropdown *>(controller.overlay()->content()) : nullptr;
    }
    // Waits until the flyout's document area has its answer.
    void waitLoaded()
    {
        EXPECT_TRUE(::waitUntil([this] { return !flyout() || !flyout()->isLoading(); }));
        settle();
    }
    QStringList listQueries() const
    {
        QStringList names;
        for (const RecordedRequest &request : server.requests(QStringLiteral("/api/v1/document/list")))
            names << QUrlQuery(request.query).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
        return names;
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (BNClick *row : flyout()->documentRows())
            texts << row->findChildren<QLabel *>().constLast()->text();
        return texts;
    }
    void searchFor(const QString &text, bool byEnter)
    {
        flyout()->searchField()->controller()->setText(text);
        clock->advance(1000); // past the button's double-click guard
        if (byEnter)
            QTest::keyClick(flyout()->searchField()->lineEdit(), Qt::Key_Return);
        else
            click(flyout()->searchButton());
        waitLoaded();
    }

    TestApiServer server;
    FlyoutController controller;
    CustomFlyoutTargetBuilder *anchor = nullptr;
    QStringList netMessages;
};

TEST_F(AddDataSourceFlyout, EveryOpeningAsksOnceForTheWholeList)
{
    open();
    waitLoaded();
    EXPECT_EQ(rowTexts(), (QStringList{"prices of the goods.xlsx", "shop", "goods.csv"}));
    EXPECT_EQ(flyout()->width(), AddDataSourceDropdown::kWidth);
    EXPECT_EQ(flyout()->height(), 2 + AddDataSourceDropdown::kHeaderHeight + 1 + 3 * AddDataSourceDropdown::kRowHeight
                                      + AddDataSourceDropdown::kBottomBlank);
    EXPECT_FALSE(flyout()->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
    controller.close();
    settle();
    open();
    waitLoaded();
    EXPECT_EQ(listQueries(), (QStringList{"", ""}));
}

TEST_F(AddDataSourceFlyout, TheSameSearchIsAskedAgainOnlyWhenItsLastAnswerWasEmpty)
{
    open();
    waitLoaded();
    // Typing alone does not search.
    flyout()->searchField()->lineEdit()->setText(QStringLiteral("GOODS"));
    settle();
    EXPECT_EQ(listQueries().size(), 1);

    searchFor(QStringLiteral("goods"), true);
    EXPECT_EQ(rowTexts(), (QStringList{"prices of the goods.xlsx", "goods.csv"}));
    searchFor(QStringLiteral("goods"), false);
    EXPECT_EQ(rowTexts(), (QStringList{"prices of the goods.xlsx", "goods.csv"}));
    EXPECT_EQ(listQueries(), (QStringList{"", "goods"}));

    searchFor(QStringLiteral("labels"), false);
    ASSERT_NE(flyout()->emptyView(), nullptr) << listQueries().join('|').toStdString() << " rows " << rowTexts().join('|').toStdString();
    EXPECT_EQ(flyout()->emptyView()->shownPicture(), SceneEmptyPage::picturePath(false));
    EXPECT_EQ(flyout()->height(), 2 + AddDataSourceDropdown::kHeaderHeight + 120 + AddDataSourceDropdown::kBottomBlank);
    searchFor(QStringLiteral("labels"), true);
    EXPECT_EQ(listQueries(), (QStringList{"", "goods", "labels", "labels"}));
    EXPECT_TRUE(flyout()->addEntry()->isVisible());
    EXPECT_TRUE(flyout()->managerEntry()->isVisible());
}

TEST_F(AddDataSourceFlyout, AFailedListShowsTheEmptyViewAndTheNextSearchAsksAgain)
{
    server.script(QStringLiteral("/api/v1/document/list"), ApiScript{.err = 1, .code = {}, .msg = QStringLiteral("busy")});
    open();
    waitLoaded();
    EXPECT_NE(flyout()->emptyView(), nullptr);
    EXPECT_EQ(netMessages, QStringList{"busy"});
    server.clearScript(QStringLiteral("/api/v1/document/list"));
    searchFor(QString(), true);
    EXPECT_EQ(rowTexts().size(), 3);
    EXPECT_EQ(listQueries().size(), 2);
}

TEST_F(AddDataSourceFlyout, EachChoiceClosesWithItsEntryAndADocumentOnlyForAListedOne)
{
    struct Case {
        const char *name;
        std::function<BNClick *(AddDataSourceDropdown *)> entry;
        DataSourceDropdownType type;
        QString document;
    };
    const Case cases[] = {
        {"listed", [](AddDataSourceDropdown *f) { return f->documentRows().at(1); }, DataSourceDropdownType::history,
         QStringLiteral("shop")},
        {"add", &AddDataSourceDropdown::addEntry, DataSourceDropdownType::add, {}},
        {"manage", &AddDataSourceDropdown::managerEntry, DataSourceDropdownType::manager, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QFuture<QVariant> closed = open();
        waitLoaded();
        click(c.entry(flyout()));
        ASSERT_TRUE(closed.isFinished());
        const auto chosen = closed.result().value<AddDataSourceDropdownBean>();
        EXPECT_EQ(chosen.type, c.type);
        EXPECT_EQ(chosen.docBean.has_value(), !c.document.isEmpty());
        if (chosen.docBean) {
            EXPECT_EQ(chosen.docBean->name, c.document);
            EXPECT_EQ(chosen.docBean->docType, FileDocType::postgres_sql);
        }
    }
    const QFuture<QVariant> dismissed = open();
    controller.close();
    settle();
    EXPECT_FALSE(dismissed.result().isValid());
}

TEST_F(AddDataSourceFlyout, TheEditorsDataSourceButtonOpensIt)
{
    AddDataSourceDropdown::install();
    const QFuture<QVariant> answer = showAddDataSourceDropdown(anchor, ImportDataRelationMode::variable, TemplateBean());
    settle();
    ASSERT_NE(anchor->controller()->overlay(), nullptr);
    EXPECT_NE(qobject_cast<AddDataSourceDropdown *>(anchor->controller()->overlay()->content()), nullptr);
    anchor->controller()->close();
    settle();
    EXPECT_TRUE(answer.isFinished());
}
