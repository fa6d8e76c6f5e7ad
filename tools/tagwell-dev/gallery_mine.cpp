// Gallery pictures of the account dialogs: the user menu, the profile, binding (both steps), the password
// change and the first password, the area picker, the language dialog, help and about.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_util.h"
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

AreaBean place(const char *code, const char *zh, const char *en, QList<AreaBean> children = {})
{
    AreaBean area;
    area.code = QString::fromLatin1(code);
    area.zh_cn = QString::fromUtf8(zh);
    area.en_us = QString::fromLatin1(en);
    area.children = std::move(children);
    return area;
}

void minePictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), QStringLiteral("en_US"), key);
    });
    const UserBean savedUser = UserUtil::currentUser();
    const QList<AreaBean> savedAreas = AppUtil::all_area;
    UserBean &user = UserUtil::currentUser();
    user.id = QStringLiteral("80012345");
    user.email = QStringLiteral("ada@example.com");
    user.pnumber = QStringLiteral("13812345678");
    user.profile.nickname = QStringLiteral("Ada");
    user.profile.gender = QStringLiteral("FEMALE");
    user.profile.birthday = QStringLiteral("1990-12-10");
    user.profile.country_code = QStringLiteral("FR");
    user.profile.province_code = QStringLiteral("FR-IDF");
    user.profile.city_code = QStringLiteral("FR-75");
    user.profile.industry_name = QStringLiteral("Food");
    AppUtil::all_area = {place("FR", "法国", "France",
                               {place("FR-IDF", "法兰西岛", "Ile-de-France", {place("FR-75", "巴黎", "Paris")})}),
                         place("MC", "摩纳哥", "Monaco")};
    const QRgb backdrop = gallery_dev::maskedBackdrop();

    g.save(QStringLiteral("mine_user_menu"), gallery_dev::inCard(new MineInfoDialog));
    auto *profile = new MineInfoPage;
    profile->util().setting = UserSetBean::fromJson(
        {{"pnumber", "13812345678"}, {"email", "ada@example.com"}, {"has_password", true},
         {"wechat", {{"uuid", "w-1"}, {"name", "Ada W"}}}});
    profile->util().rebuildCallback();
    g.save(QStringLiteral("mine_profile"), profile, {}, backdrop);
    g.save(QStringLiteral("mine_bind_verify"), new SetBindPage(SetBindArg{true, false, false}), {}, backdrop);
    auto *replace = new SetBindPage(SetBindArg{true, false, true});
    replace->util().account.setText(QStringLiteral("ada.new@example.com"));
    g.save(QStringLiteral("mine_bind_replace"), replace, {}, backdrop);
    g.save(QStringLiteral("mine_password_change"), new SetPwdPage(true, true), {}, backdrop);
    g.save(QStringLiteral("mine_first_password"), new SetPwdSetPage, {}, backdrop);
    g.save(QStringLiteral("mine_area"), new AreaCheckPage, {}, backdrop);
    g.save(QStringLiteral("mine_language"), new LanguagePage, {}, backdrop);
    auto *help = new MineHelpDialog;
    help->util().cancel();
    help->util().loading = false;
    HelpBean first;
    first.issue = QStringLiteral("How do I connect a printer?");
    first.answer = QStringLiteral("Open the printer selection and choose your printer.");
    HelpBean second;
    second.issue = QStringLiteral("How do I save a label?");
    second.answer = QStringLiteral("Choose Save in the editor's file menu.");
    help->util().list = {first, second};
    help->util().rebuildCallback();
    help->sections().front()->toggle();
    g.save(QStringLiteral("mine_help"), help, {}, backdrop);
    g.save(QStringLiteral("mine_about"), new MineAboutPage, {}, backdrop);

    UserUtil::currentUser() = savedUser;
    AppUtil::all_area = savedAreas;
    gallery_dev::installSampleTexts();
}

} // namespace gallery_mine

TAGWELL_GALLERY_PICTURES(gallery_mine::minePictures);
