// The periodic timers of the login dialog (the send button's countdown and the QR poll), replaceable so
// tests can tick them by hand.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class LoginTimer {
public:
    virtual ~LoginTimer() = default;
    // Calls `tick` every `intervalMs` until stopped; a second start replaces the first.
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    using Factory = std::function<std::unique_ptr<LoginTimer>()>;
    // A QTimer unless a factory is installed; an empty factory restores the QTimer.
    static std::unique_ptr<LoginTimer> create();
    static void setFactory(Factory factory);
};

// The send button's 60-second countdown: restart shows 60 at once and one less at every second; one
// second after 0 it stops and calls the finish handler once. Pause stops it where it is.
class LoginCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 60;

    LoginCountdown();
    ~LoginCountdown() override;

    void restart();
    void pause();
    bool isRunning() const;
    int remaining() const { return remaining_; }
    std::function<void()> onFinish;

signals:
    void changed(int remaining);

private:
    void tick();

    std::unique_ptr<LoginTimer> timer_;
    int remaining_ = 0;
};
