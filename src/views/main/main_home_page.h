// The home tab's page as the main window sees it: redrawn whenever the window rebuilds with it selected.
// The home area installs the builder, so the window never depends on the home page.
#pragma once

#include <QWidget>

#include <functional>

class MainHomePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void refresh() = 0;

    using Builder = std::function<MainHomePage *()>;
    static void setBuilder(Builder builder);
    // The page from the installed builder; a blank page while none is installed.
    static MainHomePage *create();
};
