// What the main window shows: its tab pages and the selected one.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class MainHomePage;

struct MainState {
    // Position of the selected tab in pages; 0 is the home tab.
    int index = 0;
    // The home page first, then one label page per open label in the order they were opened.
    std::vector<QPointer<QWidget>> pages;

    MainHomePage *home() const;
};
