#include "app/utils/user_util.h"

UserUtil &UserUtil::instance()
{
    static UserUtil util;
    return util;
}

UserBean &UserUtil::currentUser()
{
    return instance().user_;
}

void UserUtil::resetUser()
{
    instance().user_ = UserBean();
}
