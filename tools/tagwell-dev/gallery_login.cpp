// Gallery pictures of the sign-in dialog: the code forms, the password form, the QR view waiting and
// expired, the reset and the first password. The QR view asks the local API server for its tickets.
#include "gallery.h"

#include "gallery_api_server.h"

#include "app/generated/app_translation.h"
#include "app/utils/event_bus.h"
#include "design/design_translation.h"
#include "views/login/login_page.h"

namespace gallery_login {

// The lookup for the gallery's language is installed first, because the pages take their texts
// from it. After that each picture gets a new LoginPage: save builds it, lets the given callback
// bring it into the wanted state through its utils, and hands it to the gallery over the masked
// backdrop. The texts are switched back to the samples only after the last picture.
void loginPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    // Declared ahead of every page, so it is still running while the QR pictures further down are
    // drawn.
    const gallery_dev::GalleryApiServer server;
    const auto save = [&g](const char *name, const std::function<void(LoginPage &page)> &arrange) {
        auto *page = new LoginPage(eventBus(), ScreenSettings::application());
        arrange(*page);
        g.save(QString::fromLatin1(name), page, {}, gallery_dev::maskedBackdrop());
    };
    save("login_phone_code", [](LoginPage &page) {
        page.loginUtil().changeType(LoginType::phone);
        page.loginUtil().account.setText(QStringLiteral("13800000000"));
        page.loginUtil().onAgree();
    });
    save("login_email_code", [](LoginPage &page) { page.loginUtil().account.setText(QStringLiteral("ada@example.com")); });
    save("login_password", [](LoginPage &page) {
        page.onTab(1);
        page.loginUtil().account.setText(QStringLiteral("ada@example.com"));
        page.loginUtil().password.setText(QStringLiteral("abc123"));
    });
    // Gives login_qr_waiting on the first round and login_qr_expired on the second, with the same
    // ticket.
    for (const bool expired : {false, true}) {
        save(expired ? "login_qr_expired" : "login_qr_waiting", [expired](LoginPage &page) {
            page.codeUtil().ticket = QStringLiteral("b7c3e0f2-5a51-4d5e-9a0c-2f3f0e1d4c88");
            page.codeUtil().expired = expired;
            // Comes last, so the ticket and the expired flag are already in place when the page
            // changes its view.
            page.onToggle();
        });
    }
    save("login_reset", [](LoginPage &page) {
        page.loginUtil().changeUI(LoginUI::pwd);
        page.pwdUtil().account.setText(QStringLiteral("13800000000"));
    });
    save("login_first_password", [](LoginPage &page) { page.loginUtil().changeUI(LoginUI::pwd_set); });
    gallery_dev::installSampleTexts();
}

} // namespace gallery_login

TAGWELL_GALLERY_PICTURES(gallery_login::loginPictures);
