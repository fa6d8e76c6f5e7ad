// The language switched while the application runs, as ≡ → Change language does, through all eleven
// languages and back: after each switch every screen (the home window with each of its panes and the
// feedback threads, an open editor tab, and the dialogs a user can have open behind the language dialog)
// paints only texts of the language in force.
#include "visible_texts.h"

#include "app/app_test_env.h"
#include "app/bean/menu_bean.h"
#include "app/net/net_client.h"
#include "app/generated/app_translation.h"
#include "app/utils/app_events.h"
#include "app/utils/catalogues.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/settings.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_util.h"
#include "app/utils/user_util.h"
#include "app/window_app.h"
#include "main/screens.h"
#include "support/api_server_fixture.h"
#include "support/full_width_marks.h"
#include "support/wait_until.h"
#include "ostrel/lv_text_node.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/feedback/feedback_tab_bar.h"
#include "views/home/feedback/record/feedback_record_cell.h"
#include "views/home/feedback/record/feedback_record_page.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/home/index/home_nav_bar.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_page_util.h"
#include "views/home/index/home_right_bar.h"
#include "views/home/index/home_right_bar_util.h"
#include "views/home/index/home_start_steps.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/mine/language_util.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

TemplateBean storedLabel()
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json"));
    TemplateBean bean;
    bean.title = QStringLiteral("Shelf A");
    bean.width = 50;
    bean.height = 30;
    if (file.open(QIODevice::ReadOnly))
        bean.editJsonString = file.readAll();
    return bean;
}

} // namespace

class LiveLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::openStores<LiveLanguage>();
        ASSERT_TRUE(server.serveApp());
        EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
        HomeStartSteps::current() = HomeStartSteps::quiet();
        // Every screen the application has, as it registers them.
        const ScreenContext context = applicationContext();
        ASSERT_EQ(installScreens(context), QStringList());
        window.resize(1250, 700);
        root = new WindowApp(context.overlay, context.services, &window);
        root->resize(window.size());
        window.show();
        ASSERT_TRUE(waitUntil([this] { return mainPage() != nullptr && root->isVisible(); }));
    }
    void TearDown() override
    {
        delete root.data();
        WindowApp::setHomeBuilder(nullptr);
        HomeStartSteps::reset();
        // A test that signed in leaves no one signed in for the next, whose server knows no token.
        netClient().storeToken(QString());
        UserUtil::resetUser();
        server.releaseApp();
    }

    MainPage *mainPage() const { return root ? qobject_cast<MainPage *>(root->home()) : nullptr; }
    HomePage *homePage() const { return root ? root->findChild<HomePage *>() : nullptr; }

    // As the language dialog does when a language is picked.
    void switchTo(const QString &code)
    {
        MenuBean entry;
        entry.value = code;
        LanguageUtil util(Catalogues::instance(), eventBus(), ScreenSettings::application());
        QFuture<void> done = util.onLanguage(entry);
        ASSERT_TRUE(waitUntil([&] { return done.isFinished(); })) << code.toStdString();
        QApplication::processEvents();
        ASSERT_EQ(LocaleUtil::getLocaleCode(), code);
    }

    // The window's painted texts and shown tooltips that belong to another language than code's.
    QStringList foreignTexts(const visible_texts::TableTexts &tables, int *count = nullptr)
    {
        QApplication::processEvents();
        QStringList painted = visible_texts::painted(&window);
        for (const FluentTooltip *tooltip : window.findChildren<FluentTooltip *>()) {
            if (tooltip->child() && tooltip->child()->isVisible())
                painted << tooltip->message();
        }
        if (count)
            *count += int(painted.size());
        lastPainted = painted;
        return tables.foreign(painted, visible_texts::TableTexts::shownNow());
    }

    // A feedback thread of the signed-in user, as the form sends it.
    void sendFeedback()
    {
        const nlohmann::ordered_json body = {{"type", "BUG"},
                                             {"content", "The printer stops after ten labels"},
                                             {"contact", "ann@example.com"},
                                             {"artifacts", nlohmann::ordered_json::array()}};
        auto sent = netClient().post<NetResponse>(FeedbackSendUtil::submitPath, body);
        ASSERT_TRUE(waitUntil([&] { return sent.isFinished(); }));
        ASSERT_TRUE(sent.result().has_value());
    }

    TestApiServer server;
    QStringList lastPainted;
    QWidget window;
    QPointer<WindowApp> root;
};

TEST_F(LiveLanguage, EveryScreenShowsOnlyTheLanguageInForceAfterEachSwitch)
{
    MainLogic *logic = mainPage()->logic();
    logic->addTemplateTab(storedLabel());
    ASSERT_TRUE(waitUntil([&] { return MainLogic::getAllTemplates().size() == 1; }));
    auto *editor = dynamic_cast<NewTemplatePage *>(MainLogic::getAllTemplates().first());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->state().hasController(); }));
    MivoraController &controller = editor->state().controller();
    ASSERT_GE(controller.nodes.size(), 2);
    // One edit to undo and a selection, which the switches must keep.
    controller.select(controller.nodes.front()->key);
    controller.deleteSelection();
    controller.select(controller.nodes.front()->key);
    const QString selected = controller.nodes.front()->key;
    const auto undoBefore = controller.nodesStack.undoCount();
    ASSERT_GT(undoBefore, 0u);

    const visible_texts::TableTexts tables;
    QStringList codes;
    for (const AppTranslationTable &table : AppTranslation::translations())
        codes << table.code;
    codes.removeAll(QStringLiteral("en_US"));
    codes << QStringLiteral("en_US"); // and back

    int screens = 0;
    int texts = 0;
    bool signedIn = false;
    int threadWalks = 0;
    for (const QString &code : codes) {
        // The second half of the languages is walked signed in: the panes then show their lists and forms.
        if (code == codes.at(codes.size() / 2)) {
            QFuture<bool> signing = server.signIn(QStringLiteral("ann"));
            ASSERT_TRUE(waitUntil([&] { return signing.isFinished(); }));
            ASSERT_TRUE(signing.result());
            signedIn = true;
            sendFeedback();
            eventBus().fire(UserChangeEvent{});
            QApplication::processEvents();
        }
        switchTo(code);
        const auto walk = [&](const QString &screen) {
            ++screens;
            const QStringList foreign = foreignTexts(tables, &texts);
            EXPECT_TRUE(foreign.isEmpty()) << code.toStdString() << ", " << screen.toStdString() << ": "
                                           << foreign.join(QStringLiteral(" | ")).toStdString();
            // Only Chinese and Japanese write full-width marks, also where a caption is joined to its value.
            if (!code.startsWith(QLatin1String("zh")) && !code.startsWith(QLatin1String("ja"))) {
                QStringList fullWidth;
                for (const QString &text : std::as_const(lastPainted)) {
                    if (holdsFullWidthMark(text))
                        fullWidth << text;
                }
                EXPECT_TRUE(fullWidth.isEmpty()) << code.toStdString() << ", " << screen.toStdString() << ": "
                                                 << fullWidth.join(QStringLiteral(" | ")).toStdString();
            }
        };
        // The home window with each of its panes.
        logic->onTabIndexChange(0);
        HomePage *home = homePage();
        ASSERT_NE(home, nullptr);
        const int panes = int(home->navBar()->entries().size());
        for (int position = 0; position < panes; ++position) {
            home->util()->navIndexOnChange(position);
            walk(QStringLiteral("home pane %1").arg(position));
            // The feedback pane's threads, each built with its badge and buttons.
            FeedbackPage *feedback = home->findChild<FeedbackPage *>();
            if (signedIn && feedback && feedback->isVisible()) {
                QTest::mouseClick(feedback->tabBar()->tab(1), Qt::LeftButton);
                ASSERT_TRUE(waitUntil([&] { return !feedback->recordPage()->cells().isEmpty(); })) << code.toStdString();
                walk(QStringLiteral("feedback threads"));
                ++threadWalks;
                QTest::mouseClick(feedback->tabBar()->tab(0), Qt::LeftButton);
            }
        }
        home->util()->navIndexOnChange(0);
        // The editor tab, with its label and history kept.
        logic->onTabIndexChange(1);
        walk(QStringLiteral("editor tab"));
        EXPECT_EQ(MainLogic::getAllTemplates().first(), editor) << code.toStdString();
        EXPECT_EQ(editor->templateBean().title, QStringLiteral("Shelf A"));
        EXPECT_TRUE(controller.isSelected(selected)) << code.toStdString();
        EXPECT_EQ(controller.nodesStack.undoCount(), undoBefore) << code.toStdString();
    }
    EXPECT_GT(threadWalks, 0) << "the feedback threads were never shown";
    std::cout << "walked " << screens << " screens and " << texts << " painted texts and tooltips in " << codes.size()
              << " languages\n";
    EXPECT_GT(texts, 0);
}

// The label settings and the print preview stay open behind the language dialog's overlay while the
// language changes: each shows the new language at once, not only once opened again.
TEST_F(LiveLanguage, DialogsOpenBehindTheLanguageDialogTakeTheNewLanguage)
{
    MainLogic *logic = mainPage()->logic();
    const TemplateBean label = storedLabel();
    logic->addTemplateTab(label);
    ASSERT_TRUE(waitUntil([&] { return MainLogic::getAllTemplates().size() == 1; }));
    const visible_texts::TableTexts tables;
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<bool()> isOpen;
        std::function<void()> close;
    } dialogs[] = {
        {"label settings", [&] { showTemplateAddDialog(label); }, [] { return checkTemplateAddDialog(); },
         [] { dismissTemplateAddDialog(std::nullopt); }},
        {"print preview", [&] { showPreviewTemplateDialog(label); }, [] { return checkPreviewTemplateDialog(); },
         [] { dismissPreviewTemplateDialog(); }},
    };
    int texts = 0;
    for (const auto &dialog : dialogs) {
        dialog.open();
        ASSERT_TRUE(waitUntil([&] { return dialog.isOpen(); })) << dialog.name;
        for (const char *code : {"de_DE", "ja_JP", "ru_RU", "en_US"}) {
            switchTo(QString::fromLatin1(code));
            ASSERT_TRUE(dialog.isOpen()) << dialog.name << " closed on the switch to " << code;
            const QStringList foreign = foreignTexts(tables, &texts);
            EXPECT_TRUE(foreign.isEmpty()) << code << ", " << dialog.name << ": "
                                           << foreign.join(QStringLiteral(" | ")).toStdString();
        }
        dialog.close();
        ASSERT_TRUE(waitUntil([&] { return !dialog.isOpen(); })) << dialog.name;
    }
    EXPECT_GT(texts, 0);
}

// The unit a user works in stays through a language switch, also the one nobody chose that came from the
// language in force: the open label measured in millimetres is not suddenly measured in inches.
TEST_F(LiveLanguage, TheUnitInForceStaysThroughASwitch)
{
    MainLogic *logic = mainPage()->logic();
    logic->addTemplateTab(storedLabel());
    ASSERT_TRUE(waitUntil([&] { return MainLogic::getAllTemplates().size() == 1; }));
    auto *editor = dynamic_cast<NewTemplatePage *>(MainLogic::getAllTemplates().first());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->state().hasController(); }));
    const struct {
        const char *from;
        std::optional<UnitType> chosen;
        const char *to;
        UnitType kept;
        MvUnitType shown;
    } cases[] = {
        // Russian measures in millimetres and Japanese in inches when nobody chose.
        {"ru_RU", std::nullopt, "ja_JP", UnitType::mm, MvUnitType::mm},
        {"en_US", std::nullopt, "zh_CN", UnitType::inch, MvUnitType::inch},
        {"de_DE", UnitType::mm, "ja_JP", UnitType::mm, MvUnitType::mm},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.from) + " to " + c.to;
        // The application as started in that language, with the unit chosen or none.
        ASSERT_TRUE(AppSettings::language.set(QString::fromLatin1(c.from)));
        LocaleUtil::updateLocal();
        ASSERT_TRUE(Settings::remove("KEY_UNIT"));
        if (c.chosen) {
            ASSERT_TRUE(CacheUtil::setUnit(*c.chosen));
        }
        eventBus().fire(UnitChangeEvent{});
        ASSERT_TRUE(waitUntil([&] { return editor->state().controller().unit.type == c.shown; })) << what;
        switchTo(QString::fromLatin1(c.to));
        EXPECT_EQ(CacheUtil::getUnit(), c.kept) << what;
        EXPECT_EQ(editor->state().controller().unit.type, c.shown) << what;
    }
}

// A label opened in English with a new text (the editor's "double-click" content and name): the switch turns
// them into the new language, which is no edit of the user's, so the label has no unsaved change after it.
TEST_F(LiveLanguage, TheEditorsOwnWordsFollowASwitchWithoutAnUnsavedChange)
{
    TemplateBean label = storedLabel();
    ASSERT_TRUE(label.editJsonString);
    QString json = QString::fromUtf8(*label.editJsonString);
    const QString unnamed = QStringLiteral("\"label\":null,");
    ASSERT_TRUE(json.contains(unnamed));
    json.replace(json.indexOf(unnamed), unnamed.size(), QStringLiteral("\"label\":\"Text\","));
    json.replace(QStringLiteral("\"text\":\"Tagwell 标签\""),
                 QStringLiteral("\"text\":\"Double-click the text box to edit\""));
    label.editJsonString = json.toUtf8();
    mainPage()->logic()->addTemplateTab(label);
    ASSERT_TRUE(waitUntil([&] { return MainLogic::getAllTemplates().size() == 1; }));
    auto *editor = dynamic_cast<NewTemplatePage *>(MainLogic::getAllTemplates().first());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->state().hasController() && editor->state().preEditJson; }));
    ASSERT_TRUE(editor->logic().isOld());
    switchTo(QStringLiteral("ja_JP"));
    const auto text = std::dynamic_pointer_cast<LvTextNode>(editor->state().controller().getNode(QStringLiteral("t1")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label, "テキスト");
    EXPECT_EQ(text->text(), "テキストボックスをダブルクリックして編集");
    EXPECT_TRUE(editor->logic().isOld());
}

// The home banners are pictures with words: after a switch the bar shows the ones the server gives for the
// new language, not those of the language before.
TEST_F(LiveLanguage, TheHomeBannersAreThoseOfTheLanguageInForce)
{
    HomeRightBar *bar = window.findChild<HomeRightBar *>();
    ASSERT_NE(bar, nullptr);
    const auto shows = [&](const char *code) {
        const QString asked = QStringLiteral("locale=") + QLatin1String(code);
        return waitUntil([&] {
            const QList<BannerBean> &banners = bar->util()->banners;
            return !banners.isEmpty() && std::all_of(banners.begin(), banners.end(), [&](const BannerBean &banner) {
                return banner.assets.endsWith(asked);
            });
        });
    };
    ASSERT_TRUE(shows("en_US"));
    for (const char *code : {"ja_JP", "ru_RU", "en_US"}) {
        switchTo(QString::fromLatin1(code));
        EXPECT_TRUE(shows(code)) << code;
    }
}
