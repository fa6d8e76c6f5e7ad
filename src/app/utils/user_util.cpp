#include "app/utils/user_util.h"

#include "app/utils/cache/cache_util.h"

#include <QPromise>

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

namespace {

QFuture<bool> readyBool(bool value)
{
    QPromise<bool> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

} // namespace

bool UserUtil::isLogin()
{
    return !CacheUtil::getToken().isEmpty();
}

QFuture<bool> UserUtil::checkLogin()
{
    return isLogin() ? readyBool(true) : toLogin();
}

QFuture<bool> UserUtil::toLogin()
{
    if (!instance().loginHook_)
        return readyBool(false);
    // A dialog closed without an answer gives a future without a result.
    return instance().loginHook_().then([](QFuture<QVariant> answer) {
        return answer.resultCount() > 0 && answer.result().typeId() == QMetaType::Bool && answer.result().toBool();
    });
}

void UserUtil::setLoginHook(std::function<QFuture<QVariant>()> hook)
{
    instance().loginHook_ = std::move(hook);
}
