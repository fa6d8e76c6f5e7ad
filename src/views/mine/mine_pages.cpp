#include "views/mine/mine_pages.h"

#include "app/utils/app_services.h"
#include "views/dialog/dialog_pages.h"
#include "views/mine/area_check_page.h"
#include "views/mine/language_page.h"
#include "views/mine/mine_about_page.h"
#include "views/mine/mine_help_dialog.h"
#include "views/mine/mine_info_dialog.h"
#include "views/mine/mine_info_page.h"
#include "views/mine/set_bind_page.h"
#include "views/mine/set_pwd_page.h"

void MinePages::install(const AppServices &services)
{
    DialogPages &pages = dialogPages();
    pages.mine = [&user = services.user] { return new MineInfoDialog(user); };
    pages.mineInfo = [&user = services.user, &catalogues = services.catalogues] {
        return new MineInfoPage(user, catalogues);
    };
    pages.setBind = [&user = services.user, &bus = services.bus](bool email, bool unbound, bool) {
        return new SetBindPage(user, bus, SetBindArg{email, unbound, false});
    };
    pages.setPwd = [](bool hasEmail, bool hasPhone) { return new SetPwdPage(hasEmail, hasPhone); };
    pages.setPwdSet = [] { return new SetPwdSetPage; };
    pages.areaCheck = [&user = services.user, &catalogues = services.catalogues] {
        return new AreaCheckPage(user, catalogues);
    };
    pages.language = [&catalogues = services.catalogues, &bus = services.bus] {
        return new LanguagePage(catalogues, bus);
    };
    pages.help = [] { return new MineHelpDialog; };
    pages.mineAbout = [] { return new MineAboutPage; };
}
