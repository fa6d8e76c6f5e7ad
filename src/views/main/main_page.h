// The main window's page: the tab strip with the home tab and one tab per open label, the window buttons
// at its end and the strip that moves the window behind its header.
#pragma once

#include <QWidget>

struct AppServices;
class CustomTabView;
class EventBus;
class MainLogic;
class ServiceLocator;
class TitleBarMaximizeRestoreButton;
class TitleBarMoveButton;

class MainPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveStripHeight = 40;
    static constexpr int kIconSide = 20;
    static constexpr int kCloseIconSide = 12;
    static constexpr QRgb kTitleBarHover = 0x0A000000;

    // The page's controller is found through the services' locator while the page stands; the window's
    // changes are told on their bus.
    explicit MainPage(const AppServices &services, QWidget *parent = nullptr);
    ~MainPage() override;

    // Makes this page the root view's home.
    static void installPage(const AppServices &services);

    MainLogic *logic() const { return logic_; }
    CustomTabView *tabView() const { return tabView_; }
    TitleBarMoveButton *moveStrip() const { return moveStrip_; }
    QWidget *windowButtons() const { return windowButtons_; }
    TitleBarMaximizeRestoreButton *maximizeRestoreButton() const { return maximizeRestore_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void rebuild();
    QWidget *buildWindowButtons();

    ServiceLocator &locator_;
    EventBus &bus_;
    MainLogic *logic_;
    TitleBarMoveButton *moveStrip_;
    QWidget *windowButtons_;
    TitleBarMaximizeRestoreButton *maximizeRestore_ = nullptr;
    CustomTabView *tabView_;
};
