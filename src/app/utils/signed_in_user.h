// Who is signed in on this machine. One per application; the screens that show the user follow its changes
// through changed().
#pragma once

#include "app/bean/user_bean.h"

#include <QObject>

#include <functional>

class SignedInUser : public QObject {
    Q_OBJECT
public:
    static SignedInUser &instance();

    // An empty record until one is loaded or signed in.
    const UserBean &user() const { return user_; }
    // Replaces the record whole; changed() once.
    void set(UserBean user);
    // Edits a copy and puts it in place, so a listener never sees the record half changed; changed() once.
    void change(const std::function<void(UserBean &)> &edit);
    // Forgets the user: an empty record, changed() once.
    void clear() { set(UserBean()); }

signals:
    void changed();

private:
    UserBean user_;
};
