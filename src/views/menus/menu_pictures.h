// The menus' and the right bar's own pictures, drawn at the size they are shown.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class MenuPictures {
public:
    // "arrow_right.png": the submenu arrow.
    static QPixmap arrowRight(int side);
    // "weather_sun.png".
    static QPixmap weatherSun(int side);
    // "mine_user.png": the avatar shown while none is loaded.
    static QPixmap mineUser(int side);
    // "app_update_bg.png": the update dialog's background band.
    static QPixmap appUpdateBackground(QSize size);
    // "app_download_code.png": the code for downloading the mobile application.
    static QPixmap appDownloadCode(int side);
    // The address the download code holds.
    static QString appDownloadAddress();
};
