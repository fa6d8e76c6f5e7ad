#include "app/utils/signed_in_user.h"

SignedInUser &SignedInUser::instance()
{
    static SignedInUser signedIn;
    return signedIn;
}

void SignedInUser::set(UserBean user)
{
    user_ = std::move(user);
    emit changed();
}

void SignedInUser::change(const std::function<void(UserBean &)> &edit)
{
    UserBean edited = user_;
    edit(edited);
    set(std::move(edited));
}
