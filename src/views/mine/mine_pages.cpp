/*
 * Fills the dialog registry with factories for the account dialogs, so that the registry can open
 * them without knowing their classes or what they depend on. Installing creates no widget; each
 * call of a factory makes a new one. Calling install again replaces the factories.
 */
#include "views/mine/mine_pages.h"

#include "views/dialog/dialog_pages.h"
#include "views/mine/area_check_page.h"
#include "views/mine/language_page.h"
#include "views/mine/mine_about_page.h"
#include "views/mine/mine_help_dialog.h"
#include "views/mine/mine_info_dialog.h"
#include "views/mine/mine_info_page.h"
#include "views/mine/set_bind_page.h"
#include "views/mine/set_pwd_page.h"
#include "views/screen_context.h"

void MinePages::install(const ScreenContext &context)
{
    const AppServices &services = context.services;
    DialogPages &pages = dialogPages();
    // The factories run after install has returned, so they refer to the service objects directly
    // and not to the local names. Those services must outlive the registry's use of the factories;
    // the settings are copied where needed.
    pages.mine = [&user = services.user, &bus = services.bus] { return new MineInfoDialog(user, bus); };
    pages.mineInfo = [&user = services.user, &catalogues = services.catalogues] {
        return new MineInfoPage(user, catalogues);
    };
    pages.setBind = [&user = services.user, &bus = services.bus, settings = context.settings](bool email, bool unbound,
                                                                                           bool) {
        // The dialog starts unverified whatever the third argument is; SetBindUtil::onSend sets
        // that state itself.
        return new SetBindPage(user, bus, settings, SetBindArg{email, unbound, false});
    };
    pages.setPwd = [&bus = services.bus, settings = context.settings](bool hasEmail, bool hasPhone) {
        return new SetPwdPage(bus, settings, hasEmail, hasPhone);
    };
    pages.setPwdSet = [&bus = services.bus, settings = context.settings] { return new SetPwdSetPage(bus, settings); };
    pages.areaCheck = [&user = services.user, &catalogues = services.catalogues] {
        return new AreaCheckPage(user, catalogues);
    };
    pages.language = [&catalogues = services.catalogues, &bus = services.bus, settings = context.settings] {
        return new LanguagePage(catalogues, bus, settings);
    };
    pages.help = [&bus = services.bus] { return new MineHelpDialog(bus); };
    pages.mineAbout = [] { return new MineAboutPage; };
}
