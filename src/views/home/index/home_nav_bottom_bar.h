// The navigation pane's footer: tutorial, shortcut sheet and help, as three small picture buttons.
#pragma once

#include "app/bean/app_fun.h"

#include <QWidget>

#include <functional>

class HomeNavBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 30;
    static constexpr int kTooltipWaitMs = 800;

    explicit HomeNavBottomBar(std::function<void(AppFun)> onTap, QWidget *parent = nullptr);
};
