// The user menu attached to the home page's user block: who is signed in, the profile, sign-out and
// account deletion. The operations keep no state and outlive the menu, which each entry closes first.
#pragma once

#include <QFuture>
#include <QWidget>

class EventBus;
class QAbstractButton;
class SignedInUser;
class TemplateTabPage;
class UserBean;

class MineInfoDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kSaveTipDelayMs = 200;

    // Shows `user` and follows its changes; a sign-out is told through bus.
    MineInfoDialog(SignedInUser &user, EventBus &bus, QWidget *parent = nullptr);

    QAbstractButton *infoButton() const { return info_; }
    QAbstractButton *logoutButton() const { return logout_; }
    QAbstractButton *logoffButton() const { return logoff_; }

    static QFuture<void> onInfo();
    static QFuture<void> onLogout(EventBus &bus, bool dismiss = true);
    static QFuture<void> onLogoff(EventBus &bus, bool dismiss = true);
    // What a sign-out does with the labels that have not reached the cloud.
    enum class UnsentLabels { keep, discard };

    // True when the server deleted the account; the local data is gone then.
    static QFuture<bool> logoff();
    // Whether the session ended; when the stored sign-in could not be removed, the user is told where it
    // is, stays signed in and nothing is cleared.
    static QFuture<bool> clearData(UnsentLabels unsent = UnsentLabels::discard);
    // Whether the walk over unsaved tabs may go on.
    static QFuture<bool> showSaveTip(TemplateTabPage *tab);

private:
    void showUser(const UserBean &user);

    QWidget *header_ = nullptr;
    QAbstractButton *info_;
    QAbstractButton *logout_;
    QAbstractButton *logoff_;
};
