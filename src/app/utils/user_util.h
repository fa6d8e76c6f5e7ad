// The user session: who is signed in on this machine.
#pragma once

#include "app/bean/user_bean.h"

class UserUtil {
public:
    // The signed-in user; an empty record until one is loaded or signed in.
    static UserBean &currentUser();
    static void resetUser();

private:
    static UserUtil &instance();

    UserBean user_;
};
