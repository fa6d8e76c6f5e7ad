// The main window's page: the tab strip with the home tab and one tab per open label, the window buttons
// at its end and the strip that moves the window behind its header.
#pragma once

#include <QWidget>

class CustomTabView;
class MainLogic;
class TitleBarMaximizeRestoreButton;
class TitleBarMoveButton;

class MainPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveStripHeight = 40;
    static constexpr int kIconSide = 20;
    static constexpr int kCloseIconSide = 12;
    static constexpr QRgb kTitleBarHover = 0x0A000000;

    explicit MainPage(QWidget *parent = nullptr);
    ~MainPage() override;

    // Makes this page the root view's home.
    static void installPage();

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

    MainLogic *logic_;
    TitleBarMoveButton *moveStrip_;
    QWidget *windowButtons_;
    TitleBarMaximizeRestoreButton *maximizeRestore_ = nullptr;
    CustomTabView *tabView_;
};
