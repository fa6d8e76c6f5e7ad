// Gallery pictures of the application's menus and panels in English: the title-bar more menu and its
// panels, the update dialog, the template and cloud-document menus, the print mode menu and the print
// debug dialog.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/file_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "main/screens.h"
#include "utils/printer_util.h"
#include "views/home/index/home_right_bar.h"
#include "views/home/index/home_right_bar_util.h"
#include "views/menus/app_download_code_dialog.h"
#include "views/menus/app_unit_dialog.h"
#include "views/menus/cloud_doc_more_dialog.h"
#include "views/menus/print_debug_dialog.h"
#include "views/menus/print_mode_dialog.h"
#include "views/menus/template_more_dialog.h"
#include "views/menus/title_bar_more_dialog.h"
#include "views/menus/update_dialog.h"

namespace gallery_menus {

// Puts a menu or panel in a card with the radius, blur and spread used for attached views. The
// dialogs in these pictures go through inCard instead and are drawn over the masked backdrop.
QWidget *attached(QWidget *view)
{
    return new BNDialogCard(view, BNDialogHelper::kAttachRadius, BNDialogHelper::kAttachBlur,
                            BNDialogHelper::kAttachSpread);
}

void menuPictures(gallery_dev::Gallery &g)
{
    using gallery_dev::inCard;
    using gallery_dev::maskedBackdrop;
    // Installed before the first view is built, because the design widgets ask this lookup for
    // their texts and it answers in the gallery's language.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });

    // One context supplies the overlay, the bus and the settings that the views below take in
    // their constructors.
    const ScreenContext context = applicationContext();
    g.save("title_bar_more", attached(new TitleBarMoreDialog(context.overlay, context.services.bus)));
    g.save("app_unit_dialog", attached(new AppUnitDialog(context.services.bus)));
    g.save("app_download_code", attached(new AppDownloadCodeDialog));
    // Shared by both update dialogs, which differ in the version and in the last argument: false
    // for the ordinary one, true for the forced one.
    const QString notes = QStringLiteral("- Faster printing of data rows\n- Templates open from the command line\n"
                                         "- The right bar shows your cloud storage\n- Fixes for system printers");
    g.save("update_dialog", inCard(new UpdateDialog(QStringLiteral("1.6.0"), notes,
                                                    QStringLiteral("https://www.tagwell.example/download"), false)),
           {}, maskedBackdrop());
    g.save("update_dialog_forced",
           inCard(new UpdateDialog(QStringLiteral("2.0.0"), notes, QStringLiteral("https://www.tagwell.example/download"),
                                   true)),
           {}, maskedBackdrop());

    TemplateBean label;
    label.title = QStringLiteral("Box");
    label.db_local = 1;
    // The first of the four flags is off here, while the cloud document menu below has all four
    // on.
    g.save("menu_template_more", attached(new TemplateMoreDialog(label, {false, true, true, true}, context.services.bus)));
    DocBean doc;
    doc.name = QStringLiteral("products.xlsx");
    g.save("menu_cloud_doc_more",
           attached(new CloudDocMoreDialog(doc, FileDocType::excel, {true, true, true, true}, context.services.bus)));

    g.save("print_mode_menu", attached(new PrintModeDialog));
    // Kept because the path is shared by the whole program. The fixed path that replaces it gives
    // the same picture on every machine, and it has to be set before the dialog is built.
    const QString savedPath = PrinterUtil::debugPath;
    PrinterUtil::debugPath = QStringLiteral("/home/ada/.cache/com.brennet.tagwell/ospry/debug");
    g.save("print_debug_dialog", inCard(new PrintDebugDialog(context.settings)), {}, maskedBackdrop());
    PrinterUtil::debugPath = savedPath;
}

// The right bar with two banners (drawn as their placeholders), signed in with a nearly full cloud, or
// signed out.
void rightBarPictures(gallery_dev::Gallery &g)
{
    if (!Credentials::installed())
        Credentials::install(std::make_unique<MemoryCredentialStore>());
    // Read after the store above is sure to exist, and written back at the very end.
    const QString savedToken = CacheUtil::getToken();
    BannerBean first;
    first.path_to = QStringLiteral("https://www.tagwell.example/templates");
    BannerBean second;
    second.path_to = QStringLiteral("https://www.tagwell.example/data-print");
    // Builds a new bar on each call from the shared user, so the token, the user and the document
    // count must be set before it is called. It holds the banners by reference and is only used
    // inside this function.
    const auto save = [&](const char *name) {
        auto *bar = new HomeRightBar(SignedInUser::instance(), eventBus());
        bar->util()->banners = {first, second};
        // The banners are assigned after the bar was built, so it has to be built again to show
        // them.
        bar->rebuild();
        g.save(QString::fromLatin1(name), bar, QSize(HomeRightBar::kWidth, 700));
    };

    // Being signed in takes both parts, the stored token and the user's data, so both are filled
    // in before the bar is made.
    CacheUtil::setToken(QStringLiteral("gallery"));
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("80012345"); });
    SignedInUser::instance().change([](UserBean &user) { user.profile.nickname = QStringLiteral("Ada Baker"); });
    // The first two numbers add up to the third, 9 + 1 = 10, which gives the nearly full cloud.
    // Keep that sum when changing them.
    FileUtil::lastDocCount = DocCountBean{9, 1, 10};
    save("home_right_bar_signed_in");
    // Empties the count again, so the signed-out bar does not start with the numbers of the
    // signed-in one.
    FileUtil::lastDocCount.reset();
    UserUtil::resetUser();
    // The saved token is not put back yet: it may belong to a real sign-in, and this picture needs
    // none.
    CacheUtil::setToken(QString());
    save("home_right_bar_signed_out");
    // Only now, with both bars drawn, does the token from before the pictures return.
    CacheUtil::setToken(savedToken);
}

} // namespace gallery_menus

TAGWELL_GALLERY_PICTURES(gallery_menus::menuPictures);
TAGWELL_GALLERY_PICTURES(gallery_menus::rightBarPictures);
