// The account dialogs against the local API server: sign-out and deletion with unsaved labels, the
// profile's edits and what they send, binding and password dialogs.
#include "account_fixture.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/catalogues.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/data_source_link_store.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/template_util.h"
#include "support/file_permissions_held.h"
#include "app/utils/signed_in_user.h"
#include "design/bn_single_picker_dialog.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_info_dialog.h"
#include "views/mine/mine_info_page.h"
#include "views/mine/set_bind_page.h"
#include "views/mine/set_pwd_page.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace account_dialogs_test {

// fillLocalData writes one set of keys for each of these modes and storedKeys counts them again,
// so both must walk this same list. Adding a mode changes the total of 11 that the tests expect.
constexpr AppFun kFillModes[] = {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun};

// Seeds local data for a signed-in account and counts what is left of it. Tests call fillLocalData
// first, run a sign-out or a deletion, then compare rows() and storedKeys() with the seeded
// figures: one label, one print record and 11 keys.
class AccountDialogs : public AccountFixture {
protected:
    // A local label and a print record, the three fill modes' remembered templates and first-use marks,
    // and the recently used icons and symbols.
    void fillLocalData()
    {
        // The first pass stores a label and the second a print record, both titled "kept", so
        // rows(false) and rows(true) each start at 1.
        for (bool record : {false, true}) {
            const QString path = LocalTemplates::filePath(QStringLiteral("kept"), record);
            // QFile::open does not create missing folders, so on a fresh data folder the open
            // below would fail without this.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            // A fatal assertion here only leaves this helper; the calling test goes on. A test
            // that depends on the full set has to check it itself, as
            // SignOutClearsTheAccountsLocalDataButAGuestKeepsIt does with storedKeys().
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{}");
            file.close();
            TemplateInsert insert;
            insert.record = record;
            // In the cloud: what a sign-out clears without asking.
            insert.netId = QStringLiteral("cloud-kept");
            insert.saveNet = 2;
            ASSERT_GE(LocalTemplates::insert(path, QStringLiteral("kept"), 40, 30, insert), 0);
        }
        TemplateBean bean;
        bean.title = QStringLiteral("fill");
        // Three modes with three keys each give nine entries. The icon stored below goes into two
        // recent lists, which brings storedKeys() to 9 + 2 = 11.
        for (AppFun fun : kFillModes) {
            EXPECT_TRUE(CacheUtil::setTemplateFill(bean, fun));
            EXPECT_TRUE(CacheUtil::setVariableTemplate(bean, fun));
            EXPECT_TRUE(CacheUtil::setFirstUsed(fun));
        }
        IconBean icon;
        icon.id = QStringLiteral("i1");
        EXPECT_TRUE(CacheUtil::setUsedMaterialIcon(icon));
        EXPECT_TRUE(CacheUtil::setUsedTemplateSymbol(icon));
    }
    // Counts labels when `record` is false and print records when it is true. The two kinds are
    // counted apart because a sign-out has to clear both.
    static int rows(bool record)
    {
        TemplateQuery query;
        query.record = record;
        return int(LocalTemplates::query(1, query).size());
    }
    // Of the nine fill keys and the two recent lists, how many are still stored.
    static int storedKeys()
    {
        int count = 0;
        for (AppFun fun : kFillModes) {
            // These keys are looked up by their stored name, so one counts as soon as it is
            // present, whatever its value is.
            for (const char *stem : {"KEY_TEMPLATE_FILL", "KEY_VARIABLE_TEMPLATE",
                                     "KEY_FIRST_USED"})
                count += CacheHelper::containsKey(CacheUtil::funKey(stem, fun)) ? 1 : 0;
        }
        // Each recent list adds at most one, however many icons it holds, so the result runs from
        // 0 to 11.
        count += CacheUtil::getUsedMaterialIcons().isEmpty() ? 0 : 1;
        count += CacheUtil::getUsedTemplateSymbols().isEmpty() ? 0 : 1;
        return count;
    }
    // Answers one save question of the sign-out's walk over the unsaved tabs. The question appears
    // only kSaveTipDelayMs after its tab came to the front, so the wait must come before the alert
    // is looked for. The last settle lets the walk reach its next tab, so call this once for each
    // question.
    void answerSaveTip(BNDialogButtonType button)
    {
        wait(MineInfoDialog::kSaveTipDelayMs);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alertMessage(), key("dialog_template_save"));
        press(button);
        settle();
    }
};

// Three tabs are open and only B and C count as unsaved. B is closed without saving, C fails to
// save and is asked about a second time, and dismissing that question leaves the user signed in
// with A and C still open.
TEST_F(AccountDialogs, SignOutWalksUnsavedTabsInOrderAndAClosedQuestionAbandons)
{
    signIn("u1");
    openWindow();
    QList<FakeTemplatePage *> tabs = openLabels({"A", "B", "C"});
    // A false `old` makes a tab count as unsaved. A keeps the state it was opened with, so the
    // walk must skip it.
    tabs[1]->old = false;
    tabs[2]->old = false;
    tabs[2]->saveWorks = false;
    // Moving away from the labels first means that B can only be selected below because the
    // sign-out brought it forward.
    MainLogic::jumpToHomeTab();
    // The checks for "save C" and "save A" must see only what the sign-out itself logs.
    log.clear();

    MineInfoDialog::onLogout(eventBus());
    settle();
    EXPECT_EQ(selectedTitle(), "B") << "the first unsaved tab comes to the front";
    EXPECT_EQ(alert(), nullptr) << "the question waits a moment";
    answerSaveTip(BNDialogButtonType::negative);
    EXPECT_EQ(tabTitles(), (QStringList{"A", "C"})) << "\"close\" drops the label unsaved";

    // With B gone, C is the next unsaved tab and comes forward without another call from the test.
    EXPECT_EQ(selectedTitle(), "C");
    answerSaveTip(BNDialogButtonType::positive);
    EXPECT_TRUE(log.contains("save C"));
    EXPECT_EQ(tabTitles(), (QStringList{"A", "C"})) << "a failed save keeps its tab";

    // The failed tab is asked about again; closing the question ends everything.
    wait(MineInfoDialog::kSaveTipDelayMs);
    ASSERT_NE(alert(), nullptr);
    // Dismissing gives no button at all, unlike the negative answer that dropped B.
    BNDialogHelper::dismiss();
    settle();
    // Another full delay has to pass before the check, or a question that was still pending would
    // go unnoticed.
    wait(MineInfoDialog::kSaveTipDelayMs);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(tabTitles(), (QStringList{"A", "C"}));
    EXPECT_TRUE(UserUtil::isLogin());
    // A completed sign-out fires "user", so an empty list shows that this one stopped before its
    // end.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(log.contains("save A")) << "an unchanged tab is never offered a save";
}

// Runs the same sign-out twice. For an ordinary user the label, the print record and all 11 keys
// go; for a guest they stay. Both passes end signed out with the tabs closed and the login shown.
TEST_F(AccountDialogs, SignOutClearsTheAccountsLocalDataButAGuestKeepsIt)
{
    for (const bool guest : {false, true}) {
        SCOPED_TRACE(guest ? "guest" : "user");
        signIn("u1");
        if (guest) {
            // The stored guest id is the only difference between the two passes. It selects the
            // guest wording of the question and keeps the local data.
            EXPECT_TRUE(CacheHelper::setString(QLatin1String("KEY_GUEST_ID"), QStringLiteral("g-1")));
        }
        fillLocalData();
        ASSERT_EQ(storedKeys(), 11);
        openWindow();
        openLabels({"saved"});
        // Both the wait and the exact comparison below rely on the list holding nothing but the
        // sign-out's own events.
        events.clear();

        MineInfoDialog::onLogout(eventBus());
        settle();
        ASSERT_NE(alert(), nullptr) << "nothing unsaved: the confirmation comes at once";
        EXPECT_EQ(alertMessage(), key(guest ? "dialog_sign_out_guest" : "dialog_sign_out"));
        press(BNDialogButtonType::positive);
        // The sign-out goes on after the button press, so the state is read only once its event
        // has arrived.
        EXPECT_TRUE(waitUntil([this] { return !events.isEmpty(); }));

        EXPECT_TRUE(tabTitles().isEmpty());
        EXPECT_FALSE(UserUtil::isLogin());
        // The whole list is compared, so a second "user" event from one sign-out would fail here.
        EXPECT_EQ(events, QStringList{"user"});
        EXPECT_TRUE(loginShown());
        EXPECT_EQ(rows(false), guest ? 1 : 0);
        EXPECT_EQ(rows(true), guest ? 1 : 0);
        EXPECT_EQ(storedKeys(), guest ? 11 : 0);
        BNDialogHelper::dismiss();
        settle();
        // The guest id and the guest's local rows survive the sign-out by design, so they are
        // removed by hand and do not reach a later test.
        EXPECT_TRUE(AppSettings::guestId.set(QString()));
        EXPECT_TRUE(LocalTemplates::removeAll().error.isEmpty());
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        // Each pass opens a window of its own, so this one has to go before the next openWindow().
        delete page.data();
    }
}

// A binding is stored under the path of its label file. This checks that the sign-out removes the
// binding and the file of bindings, yet leaves a label file the user keeps elsewhere.
TEST_F(AccountDialogs, SignOutDropsEveryDataSourceBinding)
{
    signIn("u1");
    // A label kept outside the template folder outlives the sign-out; the account's link to its documents
    // does not.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Outside.tqz"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    DataSourceLink link;
    link.docBean = DocBean({.id = QStringLiteral("d-1"), .name = QStringLiteral("goods.csv"),
                            .link = QStringLiteral("https://files.example/goods.csv"), .docType = FileDocType::csv});
    link.rows = {0};
    // A false result means the link was stored. Without this check, the failed recall at the end
    // could pass simply because nothing had ever been remembered.
    ASSERT_FALSE(DataSourceLinkStore::remember(outside, link));
    openWindow();
    events.clear();

    MineInfoDialog::onLogout(eventBus());
    settle();
    ASSERT_NE(alert(), nullptr);
    press(BNDialogButtonType::positive);
    EXPECT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
    EXPECT_FALSE(UserUtil::isLogin());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(DataSourceLinkStore::recall(outside));
    EXPECT_FALSE(QFile::exists(DataSourceLinkStore::path())) << "no document name of the account stays";
    BNDialogHelper::dismiss();
    settle();
    delete page.data();
}

// Goes through the deletion twice on the same account. The first request is refused by the server
// and must leave user, keys and rows as they were; the second is accepted and clears them.
TEST_F(AccountDialogs, DeletionRefusedKeepsTheUserAndDataAcceptedSignsOut)
{
    signIn("u1");
    fillLocalData();
    openWindow();
    openLabels({"saved"});
    ApiScript refused;
    // The scripted answer replaces the server's own for this one address until clearScript is
    // called below.
    refused.err = 1;
    refused.code = QStringLiteral("REFUSED");
    server.script(QStringLiteral("/api/v1/user/deactivate"), refused);

    MineInfoDialog::onLogoff(eventBus());
    settle();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertMessage(), key("dialog_logout"));
    press(BNDialogButtonType::positive);
    // The request is recorded before its answer has been handled. Waiting for the loading overlay
    // to close as well makes sure the refusal has been processed before the state is checked.
    EXPECT_TRUE(waitUntil([this] { return server.requests("/api/v1/user/deactivate").size() == 1 && !overlays().isLoading(); }));
    EXPECT_TRUE(tabTitles().isEmpty()) << "the tabs close before the request";
    EXPECT_TRUE(UserUtil::isLogin());
    EXPECT_EQ(storedKeys(), 11);
    EXPECT_EQ(rows(false), 1);
    EXPECT_TRUE(events.isEmpty());
    // The success toast must not appear here, because its presence after the second attempt is
    // what tells the two outcomes apart.
    EXPECT_FALSE(toasts.contains(key("success_logout")));

    // Without the script the server gives its normal answer. The tabs were already closed by the
    // first attempt, so the confirmation is the only question left.
    server.clearScript(QStringLiteral("/api/v1/user/deactivate"));
    MineInfoDialog::onLogoff(eventBus());
    settle();
    press(BNDialogButtonType::positive);
    EXPECT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
    EXPECT_FALSE(UserUtil::isLogin());
    EXPECT_TRUE(toasts.contains(key("success_logout")));
    EXPECT_EQ(storedKeys(), 0);
    EXPECT_EQ(rows(false), 0);
    const auto deactivations = server.requests("/api/v1/user/deactivate");
    // Two requests are recorded by now, the refused one and this accepted one, so the last is
    // taken.
    EXPECT_TRUE(deactivations.constLast().body.isEmpty()) << "the request has no body";
}

// Only the birthday is edited, yet the whole profile goes out. The other fields must come through
// with their old values, since the server's record is compared field by field at the end.
TEST_F(AccountDialogs, ProfileChangeSendsTwelveKeysInOrderAndTheServerKeepsThem)
{
    signIn("u1", {{"profile",
                   {{"nickname", "Ann"}, {"gender", "FEMALE"}, {"locale", "en_US"}, {"signature", "hi"},
                    {"birthday", ""}, {"country_code", "FR"}, {"industry_id", "s-food"}, {"industry_name", "Food"}}}});
    MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
    util.onDate();
    settle();
    ASSERT_TRUE(checkDateDialog());
    // Closes the dialog with a date as if the user had picked it; 3 February 2001 has to be
    // written as "2001-02-03", with zeros in front of month and day.
    dismissDateDialog(DateSelection(QDate(2001, 2, 3)));
    EXPECT_TRUE(waitUntil([] { return UserUtil::currentUser().profile.birthday == "2001-02-03"; }));

    const RecordedRequest sent = server.requests("/api/v1/profile/modify").constLast();
    const QStringList order = {"avatar",  "locale",   "nickname",     "industry_id",   "industry_name", "gender",
                               "signature", "birthday", "country_code", "province_code", "city_code",     "full_area_name"};
    // Starting at -1 lets the first key match at any position. A missing key also gives -1 from
    // indexOf, which is never greater than `at`, so it fails just like a key in the wrong place.
    qsizetype at = -1;
    for (const QString &name : order) {
        // The quotes and the colon are part of the search, so a value that happens to equal a key
        // name is not taken for the key.
        const qsizetype found = sent.body.indexOf(('"' + name + "\":").toUtf8());
        EXPECT_GT(found, at) << name.toStdString() << " in its place";
        at = found;
    }
    // The server's record, read by a second reader.
    const QJsonObject profile = QJsonDocument::fromJson(QByteArray::fromStdString(server.user("u1")->dump()))
                                    .object()
                                    .value("profile")
                                    .toObject();
    EXPECT_EQ(profile.value("birthday").toString(), "2001-02-03");
    EXPECT_EQ(profile.value("nickname").toString(), "Ann");
    EXPECT_EQ(profile.value("gender").toString(), "FEMALE");
    EXPECT_EQ(profile.value("signature").toString(), "hi");
    EXPECT_EQ(profile.value("province_code").toString(), "");
    EXPECT_EQ(UserUtil::currentUser().profile.birthday, "2001-02-03");
    // The stored copy has to follow as well as the user in memory, or the old birthday would come
    // back from the cache.
    EXPECT_EQ(CacheUtil::getUserData()->profile.birthday, "2001-02-03");
}

// Separates what is shown from what is preselected: an empty or unknown gender reads as "secret"
// in the bar, but the picker gets no choice for it.
TEST_F(AccountDialogs, GenderAndIndustryPreselectTheProfilesChoice)
{
    signIn("u1");
    struct GenderCase {
        const char *gender;
        std::optional<int> index;
        const char *shown;
    };
    // Indexes are positions in the picker. "UNKNOWN" is a real choice with index 2, while "" and
    // "OTHER" share its text and still have no index.
    const GenderCase genders[] = {{"MALE", 0, "mine_gender_male"},
                                  {"FEMALE", 1, "mine_gender_female"},
                                  {"UNKNOWN", 2, "mine_gender_secret"},
                                  {"", std::nullopt, "mine_gender_secret"},
                                  {"OTHER", std::nullopt, "mine_gender_secret"}};
    for (const GenderCase &c : genders) {
        SignedInUser::instance().change([&](UserBean &user) { user.profile.gender = c.gender; });
        MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
        EXPECT_EQ(util.genderIndex(), c.index) << c.gender;
        // The bar is built from a user passed in at construction, so each case makes a new one.
        MineInfoLeftBar bar(UserUtil::currentUser(), {}, {});
        EXPECT_EQ(bar.value("mine_gender"), key(c.shown)) << c.gender;
    }

    ClassificationBean food;
    food.id = QStringLiteral("s-food");
    food.name = QStringLiteral("Food");
    // The copy keeps the name "Food" and changes only the id. Index 1 for "s-bakery" below can
    // therefore come only from comparing ids, not names.
    ClassificationBean bakery = food;
    bakery.id = QStringLiteral("s-bakery");
    Catalogues::instance().all_industry.set({food, bakery});
    struct IndustryCase {
        const char *id;
        std::optional<int> index;
    };
    // Made once, before the loop changes the user, so a right answer for each case shows that
    // industryIndex() reads the current profile when called.
    const MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
    for (const IndustryCase &c : {IndustryCase{"s-bakery", 1}, IndustryCase{"gone", std::nullopt}, IndustryCase{"", std::nullopt}}) {
        SignedInUser::instance().change([&](UserBean &user) { user.profile.industry_id = c.id; });
        EXPECT_EQ(util.industryIndex(), c.index) << c.id;
    }
    // The catalogues are a shared instance that outlives this test, so the two invented industries
    // are taken out again.
    Catalogues::instance().all_industry.set({});
}

// The page and the menu get a user and catalogues of their own instead of the shared instances.
// What they show must then come from the objects passed to them, and no reload is called between a
// change and its check.
TEST_F(AccountDialogs, TheProfileAndTheUserMenuShowEachChangeOfTheirUserAndOfTheAreaTreeAtOnce)
{
    signIn("u1");
    SignedInUser user;
    Catalogues catalogues;
    MineInfoPage profile(user, catalogues);
    MineInfoDialog menu(user, eventBus());
    // The page loads the area tree itself, from an earlier run's copy too: it starts from none here.
    settle();
    // With no areas known, the code "MC" cannot be resolved, and the profile has to fall back on
    // the full area name stored with the user.
    catalogues.all_area.set({});
    user.change([](UserBean &changed) {
        changed.id = QStringLiteral("u7");
        changed.profile.nickname = QStringLiteral("Dee");
        changed.profile.country_code = QStringLiteral("MC");
        changed.profile.full_area_name = QStringLiteral("Somewhere");
    });
    EXPECT_EQ(profile.leftBar()->value("mine_nick"), "Dee");
    EXPECT_EQ(profile.leftBar()->value("mine_TWID"), "u7");
    EXPECT_EQ(profile.leftBar()->value("mine_country_area"), "Somewhere");
    EXPECT_EQ(menu.findChild<QLabel *>("mineNickname")->text(), "Dee");

    AreaBean monaco;
    monaco.code = QStringLiteral("MC");
    monaco.en_us = QStringLiteral("Monaco");
    // Once the tree knows "MC", its name replaces the stored "Somewhere". The user does not change
    // here, so the page must react to the catalogue alone.
    catalogues.all_area.set({monaco});
    EXPECT_EQ(profile.leftBar()->value("mine_country_area"), "Monaco");
}

// Follows one pick from the dialog to the server and back into the signed-in user. Unlike the
// nickname, a gender change is confirmed by no toast.
TEST_F(AccountDialogs, GenderPickStoresItsValueWithoutAToast)
{
    signIn("u1", {{"profile", {{"gender", "MALE"}}}});
    MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
    util.onGender();
    settle();
    auto *picker = top<BNSinglePickerDialog>();
    ASSERT_NE(picker, nullptr);
    // "MALE" is the first entry, so the picker must open with index 0 already chosen.
    EXPECT_EQ(picker->selection(), std::optional<int>(0));
    // Closes the picker with index 2, which stands for "UNKNOWN", as in the table of
    // GenderAndIndustryPreselectTheProfilesChoice.
    BNDialogHelper::dismiss(2);
    EXPECT_TRUE(waitUntil([this] { return server.requests("/api/v1/profile/modify").size() == 1; }));
    EXPECT_EQ(lastBody("/api/v1/profile/modify")["gender"], "UNKNOWN");
    // The recorded request only shows that the change was sent. The local user changes after the
    // answer, so it needs a wait of its own.
    EXPECT_TRUE(waitUntil([] { return UserUtil::currentUser().profile.gender == "UNKNOWN"; }));
    EXPECT_TRUE(toasts.isEmpty());
}

// Loads the account's settings into the profile page and checks the masked forms, the rows of the
// right bar, and that the password reaches memory but no file of the cache folder.
TEST_F(AccountDialogs, SettingsShowMaskedAddressesAndThePasswordStaysInMemory)
{
    signIn("u1", {{"pnumber", "13812345678"}});
    const QString secret = QStringLiteral("server-held-secret-42");
    server.setDocument("user_setting:u1", {{"email", "alice@example.com"},
                                           {"password", secret.toStdString()},
                                           {"has_password", nullptr},
                                           {"wechat", {{"uuid", ""}, {"name", "Ann W"}}},
                                           {"google", {{"uuid", "g-1"}, {"name", ""}}}});
    showMineInfoDialog();
    settle();
    auto *profile = top<MineInfoPage>();
    ASSERT_NE(profile, nullptr);
    // The settings arrive after the page is shown. A filled email marks them as loaded; reading
    // earlier would compare empty values.
    ASSERT_TRUE(waitUntil([profile] { return !profile->util().setting.email.isEmpty(); }));
    const UserSetBean &setting = profile->util().setting;
    // The phone keeps its first three and last four digits, so 13812345678 becomes 138****5678.
    // The email keeps one letter and its domain behind four stars, however long the name was.
    EXPECT_EQ(setting.hidePhone, "138****5678");
    EXPECT_EQ(setting.hideEmail, "a****@example.com");
    EXPECT_EQ(setting.password, secret);
    MineInfoRightBar *right = profile->rightBar();
    // The phone row carries the full number, unlike hidePhone checked above.
    EXPECT_EQ(right->value(0), "13812345678");
    EXPECT_EQ(right->link(0)->text(), key("generic_modify"));
    EXPECT_EQ(right->value(2), key("generic_no_set")) << "a missing password flag means none is set";
    EXPECT_EQ(right->link(2)->text(), key("generic_setting"));
    EXPECT_EQ(right->value(3), key("generic_bound_not")) << "a binding without uuid is not bound, name or not";
    // The reverse of the row above: this binding has a uuid and an empty name, and still counts as
    // bound.
    EXPECT_EQ(right->value(5), key("generic_bound"));

    // Nothing on disk holds the password.
    QDirIterator files(CacheHelper::filePath(), QDir::Files, QDirIterator::Subdirectories);
    // Goes through all files below the cache folder, subfolders included, and looks for the
    // password's UTF-8 bytes in each one it can open.
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
        }
    }
}

// Walks both steps of a replacement. A code sent to the old address has to be confirmed first, and
// only then does the dialog turn to the new address and bind it with a second code.
TEST_F(AccountDialogs, ReplacingTheEmailVerifiesTheRealBoundAddressThenBindsTheNewOne)
{
    signIn("u1", {{"email", "alice@example.com"}});
    auto bound = showSetBindDialog(true, false);
    settle();
    auto *dialog = top<SetBindPage>();
    ASSERT_NE(dialog, nullptr);
    // The same controller serves both steps, so this reference stays in use after the dialog has
    // moved on. It must not be touched once the binding has succeeded.
    SetBindUtil &util = dialog->util();
    EXPECT_EQ(dialog->title(), key("login_now_email"));
    auto *edit = qobject_cast<QLineEdit *>(dialog->accountEdit());
    ASSERT_NE(edit, nullptr);
    // The old address is shown masked and locked. The code must still go to the full one, so the
    // controller cannot take its target from this text.
    EXPECT_EQ(edit->text(), "a****@example.com");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());

    ASSERT_TRUE(waitFor(util.onSendCode()));
    // sentCode looks for a code of this type sent to this exact address, so a code sent to the
    // masked text would not be found.
    const auto first = sentCode(server, "CHANGE_VERIFY_CODE", "alice@example.com");
    ASSERT_TRUE(first.has_value()) << "the code goes to the real address";
    util.code.setText("000000");
    EXPECT_FALSE(waitFor(util.onSend())) << "a wrong code keeps the step";
    EXPECT_EQ(top<SetBindPage>()->title(), key("login_now_email"));
    util.code.setText(*first);
    EXPECT_TRUE(waitFor(util.onSend()));
    // The check must name the full address too, because the code was issued for it.
    EXPECT_EQ(lastBody("/api/v1/verify-code/check-verify-code")["username"], "alice@example.com");
    EXPECT_EQ(lastBody("/api/v1/verify-code/check-verify-code")["type"], "CHANGE_VERIFY_CODE");

    // The first step has been passed, so the page and its input are looked up again instead of
    // reusing the earlier pointers.
    dialog = top<SetBindPage>();
    EXPECT_EQ(dialog->title(), key("login_change_email"));
    edit = qobject_cast<QLineEdit *>(dialog->accountEdit());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(dialog->codeInput()->sendButton()->isTappable()) << "the new address can get a code at once";

    util.account.setText("new@example.com");
    ASSERT_TRUE(waitFor(util.onSendCode()));
    const QString second = sentCode(server, "CHANGE_VERIFY_CODE", "new@example.com").value_or(QString());
    util.code.setText(second);
    // The dialog and its controller are gone once the address is bound.
    EXPECT_TRUE(waitFor(util.onSend()));
    // The whole body is compared, so a further key, such as one for the old address, would fail
    // here.
    EXPECT_EQ(lastBody("/api/v1/user/bind-phone-mail"),
              (Json{{"category", "EMAIL"}, {"username", "new@example.com"}, {"code", second.toStdString()}}));
    // The future from showSetBindDialog finishes when the dialog closes. Its result of true tells
    // the caller that an address was bound.
    ASSERT_TRUE(bound.isFinished());
    EXPECT_EQ(bound.result(), std::optional<bool>(true));
    // The new address has to arrive in three places: the user in memory, the stored copy and the
    // server's record.
    EXPECT_EQ(UserUtil::currentUser().email, "new@example.com");
    EXPECT_EQ(CacheUtil::getUserData()->email, "new@example.com");
    EXPECT_EQ(server.user("u1")->value("email", ""), "new@example.com");
    EXPECT_TRUE(toasts.contains(key("success_bind")));
}

// An account without a phone has no old number to prove, so the input is open from the start and
// one code is enough.
TEST_F(AccountDialogs, FirstPhoneBindingIsEditableAndBindsDirectly)
{
    signIn("u1");
    auto bound = showSetBindDialog(false, true);
    settle();
    auto *dialog = top<SetBindPage>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), key("login_bind_phone"));
    EXPECT_FALSE(qobject_cast<QLineEdit *>(dialog->accountEdit())->isReadOnly());
    dialog->util().account.setText("13900000000");
    ASSERT_TRUE(waitFor(dialog->util().onSendCode()));
    dialog->util().code.setText(sentCode(server, "CHANGE_VERIFY_CODE", "13900000000").value_or(QString()));
    // The button is enabled now that both the number and the code are filled in.
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    EXPECT_TRUE(waitFor(dialog->util().onSend()));
    // No request to this address means the step that verifies an old number was skipped.
    EXPECT_TRUE(server.requests("/api/v1/verify-code/check-verify-code").isEmpty());
    // The region is not sent, yet the user ends up with "+86" below.
    EXPECT_FALSE(lastBody("/api/v1/user/bind-phone-mail").contains("region"));
    EXPECT_EQ(bound.result(), std::optional<bool>(true));
    EXPECT_EQ(UserUtil::currentUser().pnumber, "13900000000");
    EXPECT_EQ(UserUtil::currentUser().pregion, "+86");
}

// Only an account with both addresses can switch between them, and it starts with the phone. With
// a single address the dialog takes that kind and has no switch button.
TEST_F(AccountDialogs, PasswordDialogKindFollowsTheBoundAddresses)
{
    signIn("u1");
    struct Case {
        bool hasEmail, hasPhone;
        LoginType kind;
        bool switchable;
    };
    for (const Case &c : {Case{true, true, LoginType::phone, true}, Case{false, true, LoginType::phone, false},
                          Case{true, false, LoginType::email, false}}) {
        SetPwdPage dialog(eventBus(), ScreenSettings::application(), c.hasEmail, c.hasPhone);
        EXPECT_EQ(dialog.util().type, c.kind);
        EXPECT_EQ(dialog.switchButton() != nullptr, c.switchable);
    }
    SetPwdPage both(eventBus(), ScreenSettings::application(), true, true);
    both.util().account.setText("13800000000");
    both.util().changeType();
    EXPECT_EQ(both.util().type, LoginType::email);
    // A phone number typed before the switch must not stay behind as the text of the email field.
    EXPECT_TRUE(both.util().account.text().isEmpty());
}

// Covers two dialogs that end differently. Changing a password through a code closes with an empty
// result, while setting a first password closes with true, which its caller can test.
TEST_F(AccountDialogs, PasswordChangeClosesWithoutAResultFirstPasswordWithTrue)
{
    signIn("u1", {{"pnumber", "13800000000"}});
    auto change = showSetPwdDialog(false, true);
    settle();
    auto *dialog = top<SetPwdPage>();
    ASSERT_NE(dialog, nullptr);
    SetPwdUtil &util = dialog->util();
    util.account.setText("13800000000");
    util.code.setText("123456");
    // Fourteen characters, refused with a hint about the password. The confirmation is still empty
    // at this point, so the hint shows that the password itself is judged before the two are
    // compared.
    util.password.setText("abcdefghijklm1");
    EXPECT_FALSE(waitFor(util.onPwd()));
    EXPECT_EQ(toasts.constLast(), key("hint_pwd_hit"));
    util.password.setText("abc123");
    util.confirmation.setText("abc123");
    EXPECT_TRUE(waitFor(util.onPwd()));
    // The confirmation is compared only on this side; the exact body shows that it is not sent.
    EXPECT_EQ(lastBody("/api/v1/auth/reset-password"),
              (Json{{"password", "abc123"}, {"username", "13800000000"}, {"code", "123456"}, {"category", "PHONE"}}));
    ASSERT_TRUE(change.isFinished());
    // An invalid result means the dialog was closed without a value, although the change itself
    // succeeded.
    EXPECT_FALSE(change.result().isValid());

    // A first password is for an account without one: u1 has one now.
    signIn("u2");
    auto first = showSetPwdSetDialog();
    settle();
    auto *set = top<SetPwdSetPage>();
    ASSERT_NE(set, nullptr);
    set->util().password.setText("xyz789");
    // Differs from the password in its last character only, which must already be enough to refuse
    // it.
    set->util().confirmation.setText("xyz788");
    EXPECT_FALSE(waitFor(set->util().onPwdSet()));
    EXPECT_EQ(toasts.constLast(), key("dialog_login_pwd"));
    set->util().confirmation.setText("xyz789");
    EXPECT_TRUE(waitFor(set->util().onPwdSet()));
    EXPECT_EQ(first.result(), std::optional<bool>(true));
    // Shows that the password reached the server and was not only accepted by the dialog.
    EXPECT_TRUE(server.document(passwordKey("u2")).has_value());
}

// The file has an image's name but plain text inside. The pick must end before the edit dialog,
// the upload and the profile change, and leave the old avatar in place.
TEST_F(AccountDialogs, APickedFileThatIsNoImageLeavesTheAvatar)
{
    signIn("u1", {{"profile", {{"avatar", "https://static.example/a.png"}}}});
    QTemporaryDir folder;
    const QString path = folder.filePath("fake.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    // Answers the file question with this path, so no system dialog opens during the test.
    PickUtil::setChooser([path](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
    MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
    waitFor(util.onAvatar());
    // The chooser is set for the whole program, so it is reset here; otherwise later picks would
    // get a path into a deleted folder.
    PickUtil::setChooser({});
    EXPECT_FALSE(checkImageEditDialog());
    EXPECT_TRUE(server.requests("/api/v1/oss/presigned").isEmpty());
    EXPECT_TRUE(server.requests("/api/v1/profile/modify").isEmpty());
    EXPECT_EQ(UserUtil::currentUser().profile.avatar, "https://static.example/a.png");
}

} // namespace account_dialogs_test

namespace account_dialogs_test {

// Types a name that is too long into the real input and follows the shortened text to the request,
// the user and the toast.
TEST_F(AccountDialogs, NicknameTakesAtMostSixteenCharactersAndAnnouncesTheChange)
{
    signIn("u1", {{"profile", {{"nickname", "Ann"}}}});
    // Created after the sign-in, so the count at the end covers the nickname change alone.
    QSignalSpy told(&SignedInUser::instance(), &SignedInUser::changed);
    MineInfoUtil util(SignedInUser::instance(), Catalogues::instance());
    auto done = util.onNick();
    settle();
    ASSERT_NE(alert(), nullptr);
    auto *edit = alert()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Ann");
    EXPECT_EQ(edit->maxLength(), MineInfoUtil::kNickMaxLength);
    edit->clear();
    // Of the 21 characters typed, the input takes the first 16, up to "p", and drops the last
    // five.
    QTest::keyClicks(edit, "Abcdefghijklmnopqrstu");
    EXPECT_EQ(edit->text(), "Abcdefghijklmnop");
    press(BNDialogButtonType::positive);
    waitFor(done);
    EXPECT_EQ(lastBody("/api/v1/profile/modify")["nickname"], "Abcdefghijklmnop");
    EXPECT_EQ(UserUtil::currentUser().profile.nickname, "Abcdefghijklmnop");
    EXPECT_TRUE(toasts.contains(key("success_change")));
    // One edit must be announced exactly once; every listener would otherwise refresh again for
    // the same change.
    EXPECT_EQ(told.count(), 1);
}

// Labels saved here that have not reached the cloud: an edit of one of the account's cloud labels and a new
// label, beside what fillLocalData leaves.
class UnsentAtSignOut : public AccountDialogs {
protected:
    // TemplateUtil keeps its queue, its list and its monitor in static state that would reach the
    // next test. The queue is shut down first, before the list and the monitor it works with are
    // taken away and before the fixture itself is torn down.
    void TearDown() override
    {
        TemplateUtil::dispose();
        TemplateUtil::templates.clear();
        TemplateUtil::setMonitor(nullptr);
        AccountDialogs::TearDown();
    }
    // Leaves three labels on this computer: "kept", which is in the cloud, and two unsent ones,
    // which are the two that the sign-out's question counts.
    void makeUnsent()
    {
        fillLocalData();
        ASSERT_GT(unsentLabel(QStringLiteral("Shelf edit"), QStringLiteral("t-u1")), 0);
        ASSERT_GT(unsentLabel(QStringLiteral("New bin"), QString()), 0);
    }
    // Stores a label as if it had been saved without an upload. A filled cloudId makes it an edit
    // of that cloud label, an empty one a new label. Returns the row's id, or -1 when the file
    // cannot be written, so callers check for a value above 0.
    static qint64 unsentLabel(const QString &title, const QString &cloudId)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = 40;
        bean.height = 30;
        bean.id = cloudId;
        bean.visibility = QStringLiteral("PRIVATE");
        bean.editCoverData = QByteArray("cover of ") + title.toUtf8();
        bean.editJsonString = QStringLiteral("{\"title\":\"%1\"}").arg(title).toUtf8();
        const QString path = LocalTemplates::filePath(title);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The file is written before the row is inserted, so a failed write leaves no row that
        // points to a missing file.
        if (!TemplateFile::write(path, bean))
            return -1;
        // Only the cloud id is set here. fillLocalData also sets saveNet, and that is what
        // separates its label from these unsent ones.
        TemplateInsert insert;
        insert.netId = cloudId;
        return LocalTemplates::insert(path, title, 40, 30, insert);
    }
    static QStringList listed()
    {
        QStringList titles;
        for (const TemplateBean &bean : LocalTemplates::query(1))
            titles << bean.title;
        // Sorting makes the result independent of the query's order. Capital letters come before
        // small ones, so the full list reads "New bin", "Shelf edit", "kept".
        titles.sort();
        return titles;
    }
    // The sign-out's question, answered with `button`, or closed without one when there is none.
    void signOutAnswering(std::optional<BNDialogButtonType> button)
    {
        MineInfoDialog::onLogout(eventBus());
        settle();
        ASSERT_NE(alert(), nullptr);
        // The plural form is asked for with 2, although three labels are stored, because "kept" is
        // already in the cloud.
        EXPECT_EQ(alertMessage(), LocaleTextUtil::plural("dialog_sign_out_unsent", 2));
        if (button)
            press(*button);
        else
            BNDialogHelper::dismiss();
        settle();
    }
    // Returns the bodies of all template changes the server has recorded so far, in every account,
    // so a test that needs only later ones has to account for the earlier ones.
    QList<Json> modifies() const
    {
        QList<Json> bodies;
        for (const RecordedRequest &request : server.requests(QStringLiteral("/api/v1/template/modify")))
            bodies << Json::parse(request.body.toStdString());
        return bodies;
    }
};

// Keeps the unsent labels through a sign-out, then signs in as a second user and as the first
// again. The labels stay visible to both, but only the first user's session may upload them.
TEST_F(UnsentAtSignOut, KeptLabelsStayListedAndGoUpOnlyForTheirOwnAccount)
{
    signIn("u1");
    makeUnsent();
    openWindow();
    // The positive button is the answer that signs out and keeps the unsent labels.
    signOutAnswering(BNDialogButtonType::positive);
    EXPECT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
    EXPECT_FALSE(UserUtil::isLogin());
    EXPECT_EQ(listed(), (QStringList{"New bin", "Shelf edit"})) << "the label in the cloud goes, the unsent stay";
    EXPECT_EQ(rows(true), 0);
    EXPECT_EQ(storedKeys(), 0) << "the rest is cleared as before";
    BNDialogHelper::dismiss();
    settle();

    // Another account signs in with the upload queue running, and saves the kept edit again: nothing of the
    // first account's labels leaves this computer, so nothing goes over its cloud copy.
    TemplateUtil::setMonitor(std::make_unique<ConnectivityMonitor>());
    TemplateUtil::init();
    signIn("u2");
    // Tells the upload queue about the new account. This is the moment at which labels left
    // waiting could be sent.
    eventBus().fire(TemplateUtilLoginEvent{});
    // The kept edit is still found by its cloud id while the other account is signed in, so saving
    // it again is a real possibility.
    const std::optional<TemplateBean> edit = LocalTemplates::queryOne(QStringLiteral("t-u1"));
    ASSERT_TRUE(edit);
    eventBus().fire(TemplateUtilAddEvent{std::make_shared<const TemplateBean>(*edit)});
    // The queue must have come to rest first. Checking at once would find no requests simply
    // because none had been made yet.
    EXPECT_TRUE(waitUntil([] { return !TemplateUtil::isBusy(); }));
    EXPECT_TRUE(server.requests(QStringLiteral("/api/v1/oss/presigned")).isEmpty());
    EXPECT_TRUE(modifies().isEmpty());
    EXPECT_EQ(listed(), (QStringList{"New bin", "Shelf edit"}));

    // Their own account back: the edit goes to its own cloud template, the new label up as a new one.
    signIn("u1");
    eventBus().fire(TemplateUtilLoginEvent{});
    // Each label goes up in a request of its own, so both have to arrive before the bodies are
    // compared.
    EXPECT_TRUE(waitUntil([this] { return modifies().size() >= 2; }));
    QStringList sent;
    for (const Json &body : modifies())
        sent << QString::fromStdString(body["title"].get<std::string>() + " " + body.value("id", std::string("new")));
    // The order in which the two labels go up does not matter, so it is sorted away.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"New bin new", "Shelf edit t-u1"}));
}

// Gives three answers to the same question. Staying signed in and closing the question must change
// nothing; only the discard button signs out and deletes the unsent labels, both their rows and
// their files.
TEST_F(UnsentAtSignOut, OnlyAnExplicitDiscardDeletesThem)
{
    struct Case {
        const char *name;
        std::optional<BNDialogButtonType> button;
        bool signedOut;
    };
    const Case cases[] = {
        {"stay signed in", BNDialogButtonType::negative, false},
        {"question closed", std::nullopt, false},
        {"discard", BNDialogButtonType::positive2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn("u1");
        makeUnsent();
        openWindow();
        events.clear();
        signOutAnswering(c.button);
        // Only the discard fires an event. In the other cases a wait for one would just run until
        // its time limit.
        if (c.signedOut) {
            EXPECT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
        }
        EXPECT_EQ(UserUtil::isLogin(), !c.signedOut);
        EXPECT_EQ(listed(), c.signedOut ? QStringList() : (QStringList{"New bin", "Shelf edit", "kept"}));
        EXPECT_EQ(storedKeys(), c.signedOut ? 0 : 11);
        // Checks the file as well as the list, since a removed row could leave the label's file
        // behind.
        EXPECT_EQ(QFileInfo::exists(LocalTemplates::filePath(QStringLiteral("New bin"))), !c.signedOut);
        // Closes whatever the case left open, one dialog at a time, until dismiss() reports that
        // there is none.
        while (BNDialogHelper::dismiss())
            settle();
        // The next case stores the same titles again, so rows left over from this one would spoil
        // its exact lists.
        EXPECT_TRUE(LocalTemplates::removeAll().error.isEmpty());
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        delete page.data();
    }
}

// The sign-in is held in a file whose folder cannot be written to, so it cannot be removed. The
// sign-out must then stop as a whole: the user, the token, the labels and the keys all stay, and a
// message names the file.
TEST_F(AccountDialogs, SignOutOnAReadOnlyFolderSaysTheSignInCouldNotBeRemoved)
{
    QTemporaryDir folder;
    const QString secrets = folder.filePath(QLatin1String(FileCredentialStore::fileName));
    // Puts the token into a file inside the test's own folder, so that the folder's permissions
    // decide whether it can be removed. The check of secretsHold() below confirms that it really
    // landed there.
    Credentials::install(std::make_unique<MemoryCredentialStore>(false), std::make_unique<FileCredentialStore>(secrets));
    signIn("u1");
    fillLocalData();
    const QString token = CacheUtil::getToken();
    ASSERT_FALSE(token.isEmpty());
    // Also gives false when the file cannot be opened, so a true result means the token can be
    // read from disk at that moment.
    const auto secretsHold = [&] {
        QFile file(secrets);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(token.toUtf8());
    };
    ASSERT_TRUE(secretsHold());
    openWindow();
    {
        const FilePermissionsHeld held;
        // On Unix systems a folder without write permission still lets its files be read, but none
        // can be removed or replaced in it.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        MineInfoDialog::onLogout(eventBus());
        settle();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alertMessage(), key("dialog_sign_out"));
        press(BNDialogButtonType::positive);
        // The confirmation gives way to the failure message. alert() is tested first because there
        // may be no dialog at all between the two.
        EXPECT_TRUE(waitUntil([this] { return alert() && alertMessage() != key("dialog_sign_out"); }));
    }
    // Write access has to come back, or the temporary folder could not delete its contents at the
    // end.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(alertMessage(), loginText("failure_sign_out_file").arg(secrets));
    EXPECT_TRUE(alertMessage().contains(secrets)) << "where the sign-in stays";
    EXPECT_TRUE(UserUtil::isLogin()) << "the window does not show signed out while the token stays";
    EXPECT_EQ(CacheUtil::getToken(), token);
    EXPECT_EQ(UserUtil::currentUser().id, "u1");
    EXPECT_TRUE(secretsHold());
    EXPECT_TRUE(events.isEmpty());
    // The local data may be cleared only after the sign-in is gone; otherwise the user would stay
    // signed in with the data already lost.
    EXPECT_EQ(rows(false), 1) << "nothing is cleared";
    EXPECT_EQ(storedKeys(), 11);
    BNDialogHelper::dismiss();
    settle();
    EXPECT_FALSE(loginShown());
    // The installed stores apply to the whole program, and this one points into a folder that
    // disappears with the test, so a store in memory takes its place.
    Credentials::install(std::make_unique<MemoryCredentialStore>());
}

} // namespace account_dialogs_test
