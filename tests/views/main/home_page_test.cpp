#include "main_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/user_util.h"
#include "design/bn_button.h"
#include "views/home/index/home_nav_bar.h"
#include "views/home/index/home_nav_red_dot.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_page_util.h"
#include "views/home/index/home_panes.h"
#include "views/home/index/home_start_steps.h"
#include "support/wait_until.h"

#include <QFile>
#include <QLabel>
#include <QPromise>
#include <memory>

class HomePageTest : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        HomePage::install(AppServices::application());
        HomeStartSteps steps = HomeStartSteps::quiet();
        const auto record = [this](std::function<void()> *step, const char *name) {
            *step = [this, name] { ran << QString::fromLatin1(name); };
        };
        record(&steps.startUploadQueue, "upload queue");
        record(&steps.stopUploadQueue, "stop upload queue");
        record(&steps.loadConfig, "config");
        record(&steps.loadOnceConfig, "once config");
        record(&steps.updateApp, "update check");
        record(&steps.loadUser, "user");
        record(&steps.loadUnreadNum, "unread");
        record(&steps.clearFirstStart, "first start");
        record(&steps.pushSharedDocument, "shared document");
        steps.offerLogin = [this] {
            ran << QStringLiteral("login");
            signIn = std::make_shared<QPromise<void>>();
            signIn->start();
            return signIn->future();
        };
        record(&steps.loadDeviceInfo, "device info");
        record(&steps.checkHosts, "hosts");
        record(&steps.loadPrinters, "printers");
        record(&steps.closeBluetooth, "close bluetooth");
        steps.tellKeptData = [this](const QString &message) {
            ran << QStringLiteral("kept data");
            told << message;
        };
        HomeStartSteps::current() = steps;
        // Each pane names what it was handed.
        for (AppFun fun : {AppFun::template_net, AppFun::pdf, AppFun::fill, AppFun::print_record}) {
            HomePanes::install(fun, [](const HomePaneArgs &args, QWidget *shown) {
                auto *pane = qobject_cast<QLabel *>(shown);
                if (!pane)
                    pane = new QLabel;
                pane->setText(appFunName(args.fun) + " " + (args.templateBean ? args.templateBean->title : "-") +
                              " " + (args.cloudIndex ? QString::number(*args.cloudIndex) : "-"));
                return pane;
            });
        }
    }
    void TearDown() override
    {
        MainFixture::TearDown();
        HomeStartSteps::reset();
        MainHomePage::setBuilder({});
        CacheUtil::setToken({});
        useLocale("en_US");
        UserUtil::unreadNum = 0;
    }
    static void useLocale(const QString &code)
    {
        EXPECT_TRUE(AppSettings::language.set(code));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
    HomePage *home() const { return qobject_cast<HomePage *>(page->logic()->state.home()); }
    HomeNavBar *nav() const { return home()->navBar(); }
    QString pane() const
    {
        auto *label = qobject_cast<QLabel *>(nav()->currentPane());
        return label ? label->text() : QStringLiteral("blank");
    }
    static SharedTemplate routed(const QString &title, AppFun fun)
    {
        auto bean = std::make_shared<TemplateBean>();
        bean->title = title;
        bean->fun = fun;
        return bean;
    }

    QStringList ran;
    QStringList told;
    std::shared_ptr<QPromise<void>> signIn; // the sign-in dialog the start offered
};

TEST_F(HomePageTest, FirstShowStartsTheLoadingInOrderAndTheDelayedStepsOnTime)
{
    for (bool signedIn : {false, true}) {
        CacheUtil::setToken(signedIn ? "token" : "");
        ran.clear();
        openWindow();
        const QStringList immediate = signedIn
                                          ? QStringList{"upload queue", "config", "once config", "update check",
                                                        "user", "unread", "device info", "hosts"}
                                          : QStringList{"upload queue", "config", "once config", "update check",
                                                        "device info", "hosts"};
        ran.removeAll("first start");
        EXPECT_EQ(ran, immediate) << "signed in: " << signedIn;
        ran.clear();
        wait(HomePageUtil::kLoginDelayMs);
        EXPECT_EQ(ran, signedIn ? QStringList{} : QStringList{"login"});
        wait(HomePageUtil::kShareDelayMs - HomePageUtil::kLoginDelayMs);
        wait(HomePageUtil::kPrintersDelayMs - HomePageUtil::kShareDelayMs);
        EXPECT_EQ(ran.mid(signedIn ? 0 : 1), (QStringList{"shared document", "printers"}));

        ran.clear();
        delete page.data();
        EXPECT_EQ(ran, (QStringList{"stop upload queue", "close bluetooth"}));
    }

    // Timers of a page that went away never fire.
    CacheUtil::setToken({});
    openWindow();
    delete page.data();
    ran.clear();
    wait(HomePageUtil::kPrintersDelayMs);
    EXPECT_TRUE(ran.isEmpty());
}

// A file the start found unreadable and kept aside is told in a dialog once the sign-in offer is closed (not
// behind it), naming where it lies; the next start tells nothing.
TEST_F(HomePageTest, WhatTheStartKeptAsideIsToldOnceTheSignInOfferIsClosedAndOnlyOnce)
{
    CacheUtil::setToken({});
    const QString damaged = CacheHelper::filePath() + QStringLiteral("/damaged.json");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::optional<QString> aside = CacheHelper::keepAside(damaged, QStringLiteral("store"));
    ASSERT_TRUE(aside);
    openWindow();
    ran.clear();
    wait(HomePageUtil::kLoginDelayMs);
    EXPECT_EQ(ran, QStringList{"login"}) << "not while the sign-in dialog is open";
    ASSERT_TRUE(signIn);
    signIn->finish();
    EXPECT_TRUE(waitUntil([this] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (QStringList{"login", "kept data"}));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(LocaleTextUtil::text(QStringLiteral("hint_saved_data_unreadable"))));
    EXPECT_TRUE(told[0].contains(*aside));
    QFile::remove(*aside);

    delete page.data();
    openWindow();
    ran.clear();
    wait(HomePageUtil::kLoginDelayMs);
    EXPECT_EQ(ran, QStringList{"login"});
}

TEST_F(HomePageTest, EntriesFollowTheLocaleAndTheCapKeepsTheLastEntry)
{
    useLocale("zh_CN");
    openWindow();
    EXPECT_EQ(nav()->entries().size(), 9);
    EXPECT_EQ(nav()->entries()[5]->objectName(), "scan_fill");
    click(nav()->entries()[8]);
    EXPECT_EQ(home()->util()->index, 8);
    EXPECT_TRUE(pane().startsWith("print_record"));

    useLocale("en_US");
    eventBus().fire(LanguageChangeEvent{});
    settle();
    EXPECT_EQ(nav()->entries().size(), 8);
    EXPECT_EQ(nav()->entries()[5]->objectName(), "scan_gun");
    EXPECT_EQ(home()->util()->index, 8) << "the stored position is kept";
    EXPECT_EQ(nav()->shownIndex(), 7);
    auto *records = qobject_cast<BNButton *>(nav()->entries()[7]);
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(records->options().selected);
    EXPECT_EQ(records->options().text, en("print_records"));
    EXPECT_TRUE(pane().startsWith("print_record"));
}

TEST_F(HomePageTest, PaneChangesFromOutsideHandTheirValueToThePane)
{
    MainLogic *logic = openWindow();
    openLabels({"Price tag"});
    MainLogic::jumpToHomeTab();
    eventBus().fire(HomeTabChangeEvent{routed("Price tag", AppFun::fill)});
    settle();
    EXPECT_EQ(home()->util()->index, HomePageUtil::kFillIndex);
    EXPECT_EQ(pane(), "fill Price tag -");

    // A fill template sent while another tab shows is there once home is selected again.
    logic->onTabIndexChange(1);
    eventBus().fire(HomeTabChangeEvent{routed("Second", AppFun::fill)});
    settle();
    MainLogic::jumpToHomeTab();
    settle();
    EXPECT_EQ(pane(), "fill Second -");

    eventBus().fire(HomeTabChangeEvent{routed("Other", AppFun::scene)});
    eventBus().fire(HomeTabChangeEvent{SharedTemplate()});
    settle();
    EXPECT_EQ(pane(), "fill Second -") << "a template of another function is ignored";

    eventBus().fire(HomeTabChangeEvent{2});
    settle();
    EXPECT_EQ(home()->util()->index, HomePageUtil::kCloudIndex);
    EXPECT_EQ(pane(), "template_net - 2");
}

TEST_F(HomePageTest, PressingTheSelectedEntryRedrawsNothing)
{
    openWindow();
    const int before = home()->refreshCount();
    click(nav()->entries()[0]);
    EXPECT_EQ(home()->refreshCount(), before);
    click(nav()->entries()[1]);
    EXPECT_EQ(home()->refreshCount(), before + 1);
    EXPECT_EQ(home()->util()->index, 1);
}

TEST_F(HomePageTest, UnreadBadgeShowsTheCountAboveZero)
{
    openWindow();
    auto *badge = nav()->findChild<HomeNavRedDot *>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isBadgeShown());
    UserUtil::unreadNum = 3;
    eventBus().fire(MainTabMineRedChangeEvent{});
    settle();
    EXPECT_TRUE(badge->isBadgeShown());
    EXPECT_EQ(badge->badge()->text(), "3");
    UserUtil::unreadNum = 0;
    eventBus().fire(MainTabMineRedChangeEvent{});
    settle();
    EXPECT_FALSE(badge->isBadgeShown());
}

// The badge redraws on the bus its pane was handed, not on the application's.
TEST_F(HomePageTest, UnreadBadgeFollowsTheBusItWasHanded)
{
    EventBus bus;
    HomeNavBar bar({}, bus);
    bar.resize(HomeNavBar::kPaneWidth * 3, 700);
    bar.show();
    auto *badge = bar.findChild<HomeNavRedDot *>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isBadgeShown());
    UserUtil::unreadNum = 2;
    eventBus().fire(MainTabMineRedChangeEvent{});
    settle();
    EXPECT_FALSE(badge->isBadgeShown());
    bus.fire(MainTabMineRedChangeEvent{});
    ASSERT_TRUE(waitUntil([&] { return badge->isBadgeShown(); }));
    EXPECT_EQ(badge->badge()->text(), "2");
    UserUtil::unreadNum = 0;
}

TEST_F(HomePageTest, NewAddsATabOnlyForAFinishedSetup)
{
    openWindow();
    dialogPages().templateCustom = [](const std::optional<TemplateBean> &) { return new QLabel("setup"); };
    click(nav()->createButton());
    dismissTemplateAddDialog(std::nullopt);
    settle();
    EXPECT_TRUE(tabTitles().isEmpty());
    click(nav()->createButton());
    dismissTemplateAddDialog(label("Fresh"));
    settle();
    EXPECT_EQ(tabTitles(), QStringList{"Fresh"});
}

TEST_F(HomePageTest, TutorialOpensTheKnownLinkOrSaysThereIsNone)
{
    openWindow();
    QStringList opened;
    HomeStartSteps::current().openUrl = [&](const QString &link) { opened << link; };
    CourseBean course;
    course.link = "https://example.org/course";
    Catalogues::instance().course_mine.set(course);
    home()->util()->onBottomTap(AppFun::tutorial);
    EXPECT_EQ(opened, QStringList{"https://example.org/course"});
    Catalogues::instance().course_mine.set(CourseBean());
}
