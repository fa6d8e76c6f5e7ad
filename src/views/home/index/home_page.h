// The home tab's page: the navigation pane with the selected home pane, and the right bar. Its first show
// starts the application's background loading.
#pragma once

#include "views/main/main_home_page.h"

struct AppServices;
class Catalogues;
class EventBus;
class HomeNavBar;
class HomePageUtil;

class HomePage : public MainHomePage {
    Q_OBJECT
public:
    HomePage(Catalogues &catalogues, EventBus &bus, QWidget *parent = nullptr);
    ~HomePage() override;

    // Makes the main window's home tab this page.
    static void install(const AppServices &services);

    void refresh() override;
    // Closes a Bluetooth printer connection that is still open.
    void closeBluetooth();

    HomePageUtil *util() const { return util_; }
    HomeNavBar *navBar() const { return navBar_; }
    // How many times the page redrew.
    int refreshCount() const { return refreshCount_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void firstShow();

    HomePageUtil *util_;
    HomeNavBar *navBar_;
    bool shown_ = false;
    int refreshCount_ = 0;
};
