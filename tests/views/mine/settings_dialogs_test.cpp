// The area picker, the language switch, help and about against the local API server.
#include "account_fixture.h"
#include "support/screen_context.h"
#include "app/app_version.h"
#include "app/utils/app_services.h"
#include "app/utils/catalogues.h"

#include "app/generated/app_translation.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "views/mine/area_check_page.h"
#include "views/mine/language_page.h"
#include "views/mine/mine_about_page.h"
#include "views/mine/mine_help_dialog.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace settings_dialogs_test {

// Drives the settings dialogs mostly through their pages' own util objects, then checks the
// requests the server recorded, the toasts, the stored settings and the text on the pages. The
// areas have to be loaded before the picker opens, which openAreas() sees to, since area() looks
// its codes up in the same catalogue. The language outlives a single test, so TearDown stores
// en_US again and updates the locale while the base fixture is still up. The language and help
// tests also rely on LanguageChangeEvent travelling over the shared event bus.
class SettingsDialogs : public AccountFixture {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
        LocaleUtil::updateLocal();
        AccountFixture::TearDown();
    }
    AreaCheckPage *openAreas(const Json &profile)
    {
        // The profile goes in with the sign-in, before the dialog is built, because the picker
        // takes its first choice from it. The dialog's future is kept in areaAnswer for tests that
        // check the answer after closing.
        signIn("u1", {{"profile", profile}});
        waitFor(Catalogues::instance().loadAllArea());
        areaAnswer = showAreaCheckDialog();
        settle();
        return top<AreaCheckPage>();
    }
    static QStringList values(AreaCheckPage *picker)
    {
        // One string per cell, so the length of the list also tells how many levels are on show.
        QStringList shown;
        for (AreaCheckCell *cell : picker->cells())
            shown << cell->value();
        return shown;
    }
    static AreaBean area(const QString &code)
    {
        // Searches the countries only, not their provinces or cities. A code that matches none
        // gives a default AreaBean, so a mistyped code fails only in a later expectation.
        for (const AreaBean &country : Catalogues::instance().all_area.get()) {
            if (country.code == code)
                return country;
        }
        return {};
    }
    void longPress(QWidget *target, int ms)
    {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        wait(ms);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        // Waits a full long-press time after the release as well, so that a timer still running
        // after a short press would fire here, before the test reads its counters.
        wait(MineAboutPage::kLongPressMs);
    }

    QFuture<QVariant> areaAnswer;
};

TEST_F(SettingsDialogs, AreaPickerPreselectsTheProfileWithTheProvincesOwnCities)
{
    AreaCheckPage *picker = openAreas({{"country_code", "FR"}, {"province_code", "FR-IDF"}, {"city_code", "FR-75"}});
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(values(picker), (QStringList{"France", "Ile-de-France", "Paris"}));
    // One city, and that one Paris, shows that the list holds the children of FR-IDF and not the
    // cities of the whole country.
    ASSERT_EQ(picker->util().cities.size(), 1) << "the cities are the province's children";
    EXPECT_EQ(picker->util().cities.front().code, "FR-75");

    // Another country empties the province and hides the city cell.
    picker->util().pickCountry(area("MC"));
    // The choice is made on the util and not by way of a cell, so the test asks for the rebuild
    // itself and then reads the page that is on top.
    picker->util().rebuildCallback();
    settle();
    EXPECT_EQ(values(top<AreaCheckPage>()), QStringList{"Monaco"});
}

TEST_F(SettingsDialogs, AreaCodesMatchingNothingOpenWithTheChooseHint)
{
    AreaCheckPage *picker = openAreas({{"country_code", "XX"}, {"province_code", "YY"}});
    ASSERT_NE(picker, nullptr);
    // A single cell with the hint: neither the unknown country code nor the province code under it
    // leaves a level of its own.
    EXPECT_EQ(values(picker), QStringList{key("hint_choose")});
}

TEST_F(SettingsDialogs, AreaPickerRefusesMissingLevelsAndStoresACountryAlone)
{
    AreaCheckPage *picker = openAreas({{"country_code", ""}});
    ASSERT_NE(picker, nullptr);
    AreaCheckUtil &util = picker->util();
    // One attempt to send: pick adds a level to what the steps before chose, and toast is the hint
    // for the level still missing after it.
    struct Step {
        std::function<void()> pick;
        const char *toast;
    };
    // The steps build on each other: nothing chosen asks for the country, France alone asks for a
    // province, and France with its first province asks for a city. Their order must stay as it
    // is.
    const Step steps[] = {{[] {}, "hint_country"},
                          {[&] { util.pickCountry(area("FR")); }, "hint_province"},
                          {[&] { util.pickProvince(util.provinces.front()); }, "hint_city"}};
    for (const Step &step : steps) {
        step.pick();
        EXPECT_FALSE(waitFor(util.onSend())) << step.toast;
        EXPECT_EQ(toasts.constLast(), key(step.toast));
    }
    // Checked after all three refusals, so none of them may have sent a request.
    EXPECT_TRUE(server.requests("/api/v1/profile/modify").isEmpty());

    // Follows a French province picked in the loop, so this also shows that a new country drops
    // the old province. With no provinces to choose from, Monaco alone is a full answer.
    util.pickCountry(area("MC"));
    EXPECT_TRUE(util.provinces.isEmpty() && util.cities.isEmpty());
    EXPECT_TRUE(waitFor(util.onSend()));
    const Json body = lastBody("/api/v1/profile/modify");
    EXPECT_EQ(body["country_code"], "MC");
    // The body is const, where operator[] needs the key to exist: the province has to be sent as
    // an empty string and not left out.
    EXPECT_EQ(body["province_code"], "");
    EXPECT_EQ(body["full_area_name"], "Monaco");
    EXPECT_EQ(toasts.constLast(), key("success_set"));
    // result() would block on an unfinished future, so the test stops here if the dialog has not
    // answered.
    ASSERT_TRUE(areaAnswer.isFinished());
    EXPECT_EQ(areaAnswer.result(), QVariant(true));
    EXPECT_EQ(UserUtil::currentUser().profile.area_name(Catalogues::instance().all_area.get()), "Monaco");
}

TEST_F(SettingsDialogs, SwitchingToGermanRetranslatesOpenEditorsAndReloadsCatalogues)
{
    signIn("u1");
    // Set before any tab is added, so that the tabs are real NewTemplatePage editors; the cast and
    // the locale check near the end depend on it.
    TemplateTabPage::setBuilder([](const TemplateBean &bean, const QVariant &) { return new NewTemplatePage(appContext(), bean); });
    openWindow();
    for (const char *title : {"A", "B"}) {
        TemplateBean bean = label(title);
        bean.width = 50;
        bean.height = 30;
        page->logic()->addTemplateTab(bean);
    }
    settle();
    int languageEvents = 0;
    EventSubscription changes = eventBus().on<LanguageChangeEvent>([&](const LanguageChangeEvent &) { ++languageEvents; });

    // The current language only closes the dialog.
    showLanguageDialog();
    settle();
    auto *dialog = top<LanguagePage>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->util().languages.at(dialog->util().selected).value, "en_US");
    EXPECT_EQ(dialog->rows().size(), 11);
    // The tabs' own catalogue loads may still be arriving, so only what a language change starts counts.
    const qsizetype catalogues = server.requests("/api/v1/classification/structures").size();
    // Sends the language that is already selected: the dialog must close, with no event and no new
    // catalogue request.
    waitFor(dialog->util().onLanguage(dialog->util().languages.at(dialog->util().selected)));
    EXPECT_FALSE(checkLanguageDialog());
    EXPECT_EQ(languageEvents, 0);
    EXPECT_EQ(server.requests("/api/v1/classification/structures").size(), catalogues);

    showLanguageDialog();
    settle();
    dialog = top<LanguagePage>();
    ASSERT_NE(dialog, nullptr);
    // Rows count from 0, so 10 is the last of the 11 rows seen above. The assertion on de_DE stops
    // the test if the order of the languages changes.
    dialog->util().onCheck(10);
    // Held as a copy, because the dialog that owns the list is closed by the onLanguage() call
    // that uses it.
    const MenuBean german = dialog->util().languages.at(dialog->util().selected);
    ASSERT_EQ(german.value, "de_DE");
    waitFor(dialog->util().onLanguage(german));
    // The event may come after the future has finished, so the test first waits for one and then
    // checks that it stayed at exactly one.
    EXPECT_TRUE(waitUntil([&] { return languageEvents > 0; }));
    EXPECT_EQ(languageEvents, 1);
    EXPECT_FALSE(checkLanguageDialog());
    EXPECT_EQ(AppSettings::language.get(), "de_DE");
    EXPECT_EQ(LocaleUtil::getLocaleCode(), "de_DE");
    // The editors were opened under en_US, so a German locale in each of them shows that open tabs
    // follow the change and not just new ones.
    for (TemplateTabPage *tab : MainLogic::getAllTemplates()) {
        auto *editor = dynamic_cast<NewTemplatePage *>(tab);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->state().controller().locale().name(), "de_DE") << editor->templateBean().title.toStdString();
    }
    const auto reloads = server.requests("/api/v1/classification/structures");
    ASSERT_FALSE(reloads.isEmpty());
    // Looks at the newest request, since those made while the tabs opened may still carry the old
    // locale.
    EXPECT_EQ(reloads.constLast().header("x-locale"), "de_DE");
    // The handler counts into a local variable, so it is cancelled before that variable goes out
    // of scope.
    changes.cancel();
}

TEST_F(SettingsDialogs, HelpSectionsOpenOnTheirOwnAndReloadOnALanguageChange)
{
    showHelpDialog();
    settle();
    auto *help = top<MineHelpDialog>();
    ASSERT_NE(help, nullptr);
    // Read before the first answer is waited for, so the empty list still shows the loading text.
    EXPECT_EQ(help->emptyText(), key("refresh_header_loading"));
    ASSERT_TRUE(waitUntil([help] { return help->sections().size() == 2; }));
    // These pointers stand for the present set of sections and are not used again once the reload
    // below replaces it.
    QList<MineHelpSection *> sections = help->sections();
    EXPECT_FALSE(sections[0]->isOpen() || sections[1]->isOpen());
    click(sections[0]->header());
    click(sections[1]->header());
    EXPECT_TRUE(sections[0]->isOpen() && sections[1]->isOpen()) << "opening one leaves the other open";
    click(sections[0]->header());
    EXPECT_FALSE(sections[0]->isOpen());
    EXPECT_TRUE(sections[1]->isOpen());

    // One question in place of two, so the count going from 2 to 1 tells that the new answer has
    // arrived.
    server.setDocument("issues:en_US", Json::array({{{"issue", "Only one"}, {"answer", "Yes"}}}));
    eventBus().fire(LanguageChangeEvent{});
    settle();
    EXPECT_EQ(help->sections().size(), 2) << "the questions stay while they load again";
    ASSERT_TRUE(waitUntil([help] { return help->sections().size() == 1; }));
    // One request from opening the dialog and one from the event; a second listener or a double
    // load would make it more.
    EXPECT_EQ(server.requests("/api/v1/issue/list").size(), 2);

    // A failed reload does not keep the old questions: the list empties, and the text turns from
    // loading to no data.
    ApiScript broken;
    broken.status = 500;
    server.script("/api/v1/issue/list", broken);
    eventBus().fire(LanguageChangeEvent{});
    ASSERT_TRUE(waitUntil([help] { return help->sections().isEmpty(); }));
    EXPECT_EQ(help->emptyText(), key("empty_data"));
}

TEST_F(SettingsDialogs, UpdateCheckShowsTheLatestVersionAlertUnlessANewerOneIsOffered)
{
    // Takes the place of the update page; its object name tells it apart from other labels that
    // may be on top.
    dialogPages().update = [](const QString &, const QString &, const QString &, bool) {
        auto *stand = new QLabel(QStringLiteral("update"));
        stand->setObjectName(QStringLiteral("updateStandIn"));
        return stand;
    };
    struct Case {
        const char *name;
        Json release;
        bool updateShown;
    };
    // Only a version above the running one brings up the update page. A null release and the
    // running version itself both end in the alert that the app is up to date.
    const Case cases[] = {{"no version", nullptr, false},
                          {"the running one", {{"version", AppVersion::text}, {"mode", "TIP"}}, false},
                          {"a newer one", {{"version", "99.0.0"}, {"mode", "TIP"}}, true}};
    for (const Case &c : cases) {
        server.setDocument("version_latest", c.release);
        waitFor(MineAboutPage::onUpdateCheck());
        settle();
        auto *stand = top<QLabel>();
        EXPECT_EQ(stand && stand->objectName() == "updateStandIn", c.updateShown) << c.name;
        // The two outcomes exclude each other: where the update page shows, the alert text must be
        // empty.
        EXPECT_EQ(alertMessage(), c.updateShown ? QString() : key("dialog_app_latest").arg(key("app_name")))
            << c.name;
        const RecordedRequest asked = server.requests("/api/v1/version/latest").constLast();
        EXPECT_EQ(asked.query, "platform=WINDOWS&platformtype=X64") << c.name;
        // Clears the screen for the next case, which would otherwise find this round's page or
        // alert on top.
        while (BNDialogHelper::dismiss())
            settle();
    }
    dialogPages().update = {};
}

TEST_F(SettingsDialogs, AboutLinksHoldNoBookTitleBracketsInAnyLanguage)
{
    for (const MenuBean &language : LocaleUtil::languages()) {
        for (const char *name : {"hint_login_agree2", "hint_login_agree4"}) {
            // Each text is looked up in the language's own translation, whatever language the app
            // runs in. The check for an empty text matters too, since a link with no text would
            // hold no brackets either.
            const QString shown = MineAboutPage::linkText(AppTranslation::text(QLatin1String(name), language.value));
            EXPECT_FALSE(shown.contains(u'《') || shown.contains(u'》')) << language.value.toStdString() << name;
            EXPECT_FALSE(shown.isEmpty()) << language.value.toStdString() << name;
        }
    }
    MineAboutPage about;
    EXPECT_EQ(about.privacyLink()->text(), "Privacy Policy");
    EXPECT_EQ(about.phoneRow()->text(), key("mine_customer_service") + ": " + MineAboutPage::kSupportPhone);
    click(about.emailRow());
    EXPECT_EQ(toasts.constLast(), key("success_copy"));
}

TEST_F(SettingsDialogs, OnlyLongPressesOpenTheHostPickerAndThePrintDebugDialog)
{
    int hostPickers = 0;
    // Answers with a future that is already finished, so the page gets its reply at once and
    // nothing has to be closed.
    dialogPages().host = [&hostPickers] {
        ++hostPickers;
        return QtFuture::makeReadyFuture(QVariant());
    };
    int debugDialogs = 0;
    dialogPages().printDebug = [&debugDialogs] {
        ++debugDialogs;
        return new QLabel;
    };
    showMineAboutDialog();
    settle();
    auto *about = top<MineAboutPage>();
    ASSERT_NE(about, nullptr);
    longPress(about->logo(), 50);
    longPress(about->nameSpace(), 50);
    // The sum is 0 only if neither hook ran, so one check covers both short presses.
    EXPECT_EQ(hostPickers + debugDialogs, 0) << "a short click does nothing";
    longPress(about->logo(), MineAboutPage::kLongPressMs);
    EXPECT_EQ(hostPickers, 1);
    longPress(about->nameSpace(), MineAboutPage::kLongPressMs);
    EXPECT_EQ(debugDialogs, 1);
    // Both hooks refer to counters local to this test, so they are emptied before it returns.
    dialogPages().host = {};
    dialogPages().printDebug = {};
}

} // namespace settings_dialogs_test
