// One entry of the home navigation pane: its title, its two pictures, its pane's function and whether it
// carries the unread badge.
#pragma once

#include "app/bean/app_fun.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

struct HomeNavPaneItem {
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 40;
    static constexpr int kIconSide = 18;
    static constexpr QRgb kSelectedText = 0xFF3370FF;
    static constexpr QRgb kSelectedFill = 0xFFEBF0FA;

    QString title;
    QString icon;         // picture file under "assets/images/"
    QString selectedIcon; // likewise
    AppFun fun = AppFun::other;
    bool feedback = false;

    // The entry's row button; the navigation pane wraps a feedback entry in its badge.
    QWidget *build(bool selected, std::function<void()> onPressed) const;
};
