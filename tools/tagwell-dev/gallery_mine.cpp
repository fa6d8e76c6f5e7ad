// Gallery pictures of the account dialogs: the user menu, the profile, binding (both steps), the password
// change and the first password, the area picker, the language dialog, help and about.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/mine/area_check_page.h"
#include "views/mine/language_page.h"
#include "views/mine/mine_about_page.h"
#include "views/mine/mine_help_dialog.h"
#include "views/mine/mine_info_dialog.h"
#include "views/mine/mine_info_page.h"
#include "views/mine/set_bind_page.h"
#include "views/mine/set_pwd_page.h"

#include <nlohmann/json.hpp>

namespace gallery_mine {

// Makes one node of the area tree; without children it is a leaf, as Monaco is below. Only the
// Chinese name is read as UTF-8. The code and the English name are read as Latin-1, so an accented
// letter in this source would come out as two wrong characters, and both should stay plain ASCII.
AreaBean place(const char *code, const char *zh, const char *en, QList<AreaBean> children = {})
{
    AreaBean area;
    area.code = QString::fromLatin1(code);
    area.zh_cn = QString::fromUtf8(zh);
    area.en_us = QString::fromLatin1(en);
    area.children = std::move(children);
    return area;
}

// Fills the shared user and area catalogue with sample data, draws the dialogs one after another
// from them, and puts the saved values back at the end. The dialogs read these shared objects, so
// a return in the middle would leave the sample user signed in for later pictures.
void minePictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    // Held by value, so the changes made to the shared user below do not reach this copy.
    const UserBean savedUser = UserUtil::currentUser();
    const QList<AreaBean> savedAreas = Catalogues::instance().all_area.get();
    SignedInUser::instance().change([](UserBean &user) {
        user.id = QStringLiteral("80012345");
        user.email = QStringLiteral("ada@example.com");
        user.pnumber = QStringLiteral("13812345678");
        user.profile.nickname = QStringLiteral("Ada");
        user.profile.gender = QStringLiteral("FEMALE");
        user.profile.birthday = QStringLiteral("1990-12-10");
        // The three codes follow one path through the tree built below, FR, then FR-IDF, then
        // FR-75. If a code changes here, the tree has to change with it, or the picker has no
        // matching entry.
        user.profile.country_code = QStringLiteral("FR");
        user.profile.province_code = QStringLiteral("FR-IDF");
        user.profile.city_code = QStringLiteral("FR-75");
        user.profile.full_area_name = QStringLiteral("France Ile-de-France Paris");
        user.profile.industry_name = QStringLiteral("Food");
    });
    // Three levels deep for France and one for Monaco, so there is a branch with children and one
    // without.
    const QList<AreaBean> areas = {
        place("FR", "法国", "France", {place("FR-IDF", "法兰西岛", "Ile-de-France", {place("FR-75", "巴黎", "Paris")})}),
        place("MC", "摩纳哥", "Monaco")};
    const QRgb backdrop = gallery_dev::maskedBackdrop();
    const ScreenSettings settings = ScreenSettings::application();

    g.save(QStringLiteral("mine_user_menu"), gallery_dev::inCard(new MineInfoDialog(SignedInUser::instance(), eventBus())));
    auto *profile = new MineInfoPage(SignedInUser::instance(), Catalogues::instance());
    // The account's bindings are given here by hand instead of coming from a server: a phone
    // number, an email address, a password and a WeChat account.
    profile->util().setting = UserSetBean::fromJson(
        {{"pnumber", "13812345678"}, {"email", "ada@example.com"}, {"has_password", true},
         {"wechat", {{"uuid", "w-1"}, {"name", "Ada W"}}}});
    // Setting the field does not redraw the page, so the callback is run before the picture is
    // taken.
    profile->util().rebuildCallback();
    g.save(QStringLiteral("mine_profile"), gallery_dev::inCard(profile), {}, backdrop);
    // The last flag is what separates the two binding pictures: false here for the first step,
    // true below for the second, where a new address is typed in.
    g.save(QStringLiteral("mine_bind_verify"), gallery_dev::inCard(new SetBindPage(SignedInUser::instance(), eventBus(), settings, SetBindArg{true, false, false})), {}, backdrop);
    auto *replace = new SetBindPage(SignedInUser::instance(), eventBus(), settings, SetBindArg{true, false, true});
    replace->util().account.setText(QStringLiteral("ada.new@example.com"));
    g.save(QStringLiteral("mine_bind_replace"), gallery_dev::inCard(replace), {}, backdrop);
    g.save(QStringLiteral("mine_password_change"), gallery_dev::inCard(new SetPwdPage(eventBus(), settings, true, true)), {}, backdrop);
    g.save(QStringLiteral("mine_first_password"), gallery_dev::inCard(new SetPwdSetPage(eventBus(), settings)), {}, backdrop);
    // The profile's own load may have put the shipped tree in place meanwhile.
    Catalogues::instance().all_area.set(areas);
    // Built right after the sample tree has been set again, so the picker starts from it.
    g.save(QStringLiteral("mine_area"), gallery_dev::inCard(new AreaCheckPage(SignedInUser::instance(), Catalogues::instance())), {}, backdrop);
    g.save(QStringLiteral("mine_language"), gallery_dev::inCard(new LanguagePage(Catalogues::instance(), eventBus(), settings)), {}, backdrop);
    auto *help = new MineHelpDialog(eventBus());
    // Stops the dialog's own loading before the sample answers go in, so a late reply cannot
    // replace them.
    help->util().cancel();
    help->util().loading = false;
    HelpBean first;
    first.issue = QStringLiteral("How do I connect a printer?");
    first.answer = QStringLiteral("Open the printer selection and choose your printer.");
    HelpBean second;
    second.issue = QStringLiteral("How do I save a label?");
    second.answer = QStringLiteral("Choose Save in the editor's file menu.");
    help->util().list = {first, second};
    // Has to run before the sections are used: they are made from the list, and front() on an
    // empty list is undefined.
    help->util().rebuildCallback();
    // Toggles only the first section, so the picture shows the two in different states.
    help->sections().front()->toggle();
    g.save(QStringLiteral("mine_help"), gallery_dev::inCard(help), {}, backdrop);
    g.save(QStringLiteral("mine_about"), gallery_dev::inCard(new MineAboutPage), {}, backdrop);

    // The user and the areas go back before the sample texts are installed, and nothing is drawn
    // after this point.
    SignedInUser::instance().set(savedUser);
    Catalogues::instance().all_area.set(savedAreas);
    gallery_dev::installSampleTexts();
}

} // namespace gallery_mine

TAGWELL_GALLERY_PICTURES(gallery_mine::minePictures);
