// Sizes of the application's frame that the window and the home page share.
#pragma once

#include <QSize>

class AppFrame {
public:
    // The main window's initial and smallest size, in logical pixels.
    static constexpr QSize mainMinSize{1250, 700};
    // Each of the home page's two side bars.
    static constexpr int homeSideBarWidth = 240;

    // The home page's centre column in a window of that width: what the two side bars leave.
    static constexpr int homeCenterWidth(int windowWidth) { return windowWidth - homeSideBarWidth - homeSideBarWidth; }
};
