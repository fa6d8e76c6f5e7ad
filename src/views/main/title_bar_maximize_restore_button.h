// The maximise or restore button, whichever fits the window's real state; it follows the window manager's
// state changes and tells the rest of the application about them on the event bus.
#pragma once

#include <QPointer>
#include <QWidget>

class EventBus;
class TitleBarButton;

class TitleBarMaximizeRestoreButton : public QWidget {
    Q_OBJECT
public:
    // The window manager reports no end of a resize; the resize counts as ended after this much quiet.
    static constexpr int kResizeQuietMs = 300;

    // The window's changes are told on bus.
    explicit TitleBarMaximizeRestoreButton(EventBus &bus, QWidget *parent = nullptr);
    ~TitleBarMaximizeRestoreButton() override;

    bool isWindowMaximized() const { return maximized_; }
    TitleBarButton *button() const { return button_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void listen();
    void stateChanged(Qt::WindowStates before, Qt::WindowStates now);
    void resized();
    void setMaximized(bool maximized);
    void rebuild();

    EventBus &bus_;
    bool maximized_ = false;
    QPointer<QWidget> window_;
    TitleBarButton *button_ = nullptr;
    quint64 resizeGeneration_ = 0;
};
