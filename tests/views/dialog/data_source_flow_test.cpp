/*
 * Drives showAddDataSourceDropdown from the value its flyout closes with to the answer its caller
 * receives. SetUp replaces the add and import pages with labels that record their arguments, so a
 * test reads from addedWith and imported which step ran and with what. Each test picks an entry
 * through choose, then answers the dialogs that follow one at a time by a button click or
 * BNDialogHelper::dismiss, with settle in between so the next step has time to open. The future
 * that choose returns may still be unfinished, because it waits for those later answers.
 */
#include "dialog_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/flyout_controller.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <QLabel>

// The editor's data-source button: its flyout, the questions and dialogs that follow each choice.
class DataSourceFlowTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the anchor below needs its host window as a parent.
        DialogFixture::SetUp();
        anchor = new CustomFlyoutTargetBuilder([](CustomFlyoutTargetBuilder &) { return new QLabel("Data"); }, {},
                                               host.get());
        anchor->setGeometry(100, 100, 120, 32);
        anchor->show();
        auto &pages = dialogPages();
        pages.addDataSourceDropdown = [] { return new QLabel("flyout"); };
        // A missing document is recorded as an empty name, which tells a blank add page from one
        // filled with a recent connection.
        pages.addDataFile = [this](const std::optional<DocBean> &doc, std::optional<FileDocType> type) {
            addedWith.append({doc ? doc->name : QString(), type});
            return new QLabel("add");
        };
        pages.importDataSource = [this](const ImportDataSourceArgs &args) {
            imported.append(args);
            return new QLabel("import");
        };
        templateBean.title = QStringLiteral("Price tag");
    }
    void TearDown() override
    {
        // The add and import builders capture this, so they are cleared before the test object
        // goes away.
        dialogPages() = {};
        DialogFixture::TearDown();
    }
    // Closing the flyout through the anchor's controller with entry stands for the user's pick.
    // The first settle lets the flyout open before it is closed; the second lets a follow-up
    // dialog open, so the caller can answer it straight away.
    QFuture<QVariant> choose(std::optional<ImportDataRelationMode> mode, const AddDataSourceDropdownBean &entry)
    {
        auto answer = showAddDataSourceDropdown(anchor, mode, templateBean);
        settle();
        anchor->controller()->close(QVariant::fromValue(entry));
        settle();
        return answer;
    }
    static DocBean doc(const QString &name, FileDocType type)
    {
        DocBean bean;
        bean.name = name;
        bean.docType = type;
        return bean;
    }

    struct Added {
        QString name;
        std::optional<FileDocType> type;
    };
    CustomFlyoutTargetBuilder *anchor = nullptr;
    TemplateBean templateBean;
    QList<Added> addedWith;
    QList<ImportDataSourceArgs> imported;
};

// This choice navigates and opens no dialog, so the future is already finished when choose
// returns, and it carries the flyout's own value.
TEST_F(DataSourceFlowTest, ManagerShowsTheCloudDataPageOfTheHomeTab)
{
    int jumps = 0;
    dialogPages().jumpToHomeTab = [&] { ++jumps; };
    // Lists rather than last values, so a repeated event fails too: two sends would give 2, 2
    // where a single 2 is expected.
    QList<int> home, cloud;
    auto homeSub = eventBus().on<HomeTabChangeEvent>([&](const HomeTabChangeEvent &e) { home << std::get<int>(e.data); });
    auto cloudSub = eventBus().on<CloudIndexChangeEvent>([&](const CloudIndexChangeEvent &e) { cloud << e.data; });
    auto answer = choose({}, {DataSourceDropdownType::manager, {}});
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result().value<AddDataSourceDropdownBean>().type, DataSourceDropdownType::manager);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(home, QList<int>{2});
    EXPECT_EQ(cloud, QList<int>{2});
    EXPECT_EQ(overlays().openCount(), 0);
}

// An empty mode makes the add choice ask a question first. Two of its three buttons end the flow
// with an invalid answer and never reach the add page; positiveButton2 opens it.
TEST_F(DataSourceFlowTest, WithoutVariablesOnlyTheCreateAnswerGoesOn)
{
    for (const auto pressed : {BNDialogButtonType::negative, BNDialogButtonType::positive}) {
        auto answer = choose({}, {DataSourceDropdownType::add, {}});
        auto *alert = top<BNAlertDialog>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->titleBar()->title(), en("generic_tip"));
        click(pressed == BNDialogButtonType::negative ? alert->actionBar()->negativeButton()
                                                      : alert->actionBar()->positiveButton());
        ASSERT_TRUE(answer.isFinished());
        EXPECT_FALSE(answer.result().isValid());
    }
    EXPECT_TRUE(addedWith.isEmpty());

    auto answer = choose({}, {DataSourceDropdownType::add, {}});
    click(top<BNAlertDialog>()->actionBar()->positiveButton2());
    ASSERT_EQ(addedWith.size(), 1);
    // The document the add page is dismissed with is handed on to the import page, and the mode
    // that was empty at the start arrives there as transform.
    BNDialogHelper::dismiss(QVariant::fromValue(doc("orders.csv", FileDocType::csv)));
    settle();
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0].docBean.name, "orders.csv");
    EXPECT_EQ(imported[0].relationMode.value<ImportDataRelationMode>(), ImportDataRelationMode::transform);
    EXPECT_EQ(imported[0].templateBean.title, "Price tag");
    // Whatever the import page closes with becomes the answer of the whole flow.
    BNDialogHelper::dismiss(QStringLiteral("binding"));
    settle();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant("binding"));
}

// With a mode given there is no question, and the add page opens directly. Dismissing it without a
// value falls back to the flyout's entry, so the caller gets a valid answer of type add although
// nothing was imported.
TEST_F(DataSourceFlowTest, CancelledAddGivesTheFlyoutsValue)
{
    auto answer = choose(ImportDataRelationMode::variable, {DataSourceDropdownType::add, {}});
    ASSERT_EQ(addedWith.size(), 1);
    BNDialogHelper::dismiss();
    settle();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result().value<AddDataSourceDropdownBean>().type, DataSourceDropdownType::add);
    EXPECT_TRUE(imported.isEmpty());
}

// A my_sql entry passes through the add page, filled with its document, and cancelling there gives
// an invalid answer. An excel entry goes straight to the import page.
TEST_F(DataSourceFlowTest, RecentConnectionIsConfirmedBeforeItsImport)
{
    auto cancelled = choose(ImportDataRelationMode::variable,
                            {DataSourceDropdownType::history, doc("shop", FileDocType::my_sql)});
    ASSERT_EQ(addedWith.size(), 1);
    EXPECT_EQ(addedWith[0].name, "shop");
    EXPECT_EQ(addedWith[0].type, FileDocType::my_sql);
    BNDialogHelper::dismiss();
    settle();
    ASSERT_TRUE(cancelled.isFinished());
    EXPECT_FALSE(cancelled.result().isValid());

    auto confirmed = choose(ImportDataRelationMode::variable,
                            {DataSourceDropdownType::history, doc("shop", FileDocType::my_sql)});
    BNDialogHelper::dismiss(QVariant::fromValue(doc("shop (edited)", FileDocType::my_sql)));
    settle();
    ASSERT_EQ(imported.size(), 1);
    // The import receives the document as the add page returned it, not the one picked in the
    // flyout.
    EXPECT_EQ(imported[0].docBean.name, "shop (edited)");

    auto file = choose(ImportDataRelationMode::variable,
                       {DataSourceDropdownType::history, doc("stock.xlsx", FileDocType::excel)});
    // The count of 2 comes from the two my_sql rounds above; the excel round leaves it alone and
    // raises imported from 1 to 2.
    EXPECT_EQ(addedWith.size(), 2) << "a file needs no confirmation";
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported[1].docBean.name, "stock.xlsx");
    EXPECT_EQ(imported[1].relationMode.value<ImportDataRelationMode>(), ImportDataRelationMode::variable);
}
