// Opens web addresses in the browser and telephone links in the system's dialler.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class LaunchUtil {
public:
    // How addresses reach the system: the desktop's default handlers unless a test installs its own. The
    // desktop's own opener never waits: an address of a scheme other than the web's, file's and mail's opens
    // once xdg-mime names a handler for it, after the call returned (none: it is logged, not opened).
    struct Opener {
        std::function<bool(const QUrl &address)> canOpen;
        std::function<bool(const QUrl &address)> open;
    };
    static void setOpener(Opener opener);
    // Back to the desktop's handlers.
    static void resetOpener();

    // A web address opens in the browser; "tel:" or a telephone number is dialled; anything else does
    // nothing. True when the address was handed to the opener.
    static bool openUrl(const QString &text);
    static bool call(const QString &text);
    static bool openApp(const QString &address);
    static bool canOpenApp(const QString &address);

    // The terms of service and the privacy policy, as the API's host shows them in the user's language.
    static QString url_user_agreement();
    static QString url_privacy_policy();
    static bool openUserAgreement();
    static bool openPrivacyPolicy();
    // Shows the file selected in the desktop's file manager; when none answers (which may be known only
    // after the call returned), the file's folder opens through the opener. An empty path does nothing.
    static bool openFilePath(const QString &path);
    // How a file is shown selected; the session bus's file manager unless a test installs its own, none
    // to always open the folder.
    using FileShower = std::function<bool(const QString &path)>;
    static void setFileShower(FileShower shower);
    static void resetFileShower();

    // 9 to 16 characters: an optional "+", an optional bracketed code of 1 to 4 digits, then digits and
    // the separators space, "-", ".", "/".
    static bool isPhoneNumber(const QString &text);
};
