#include "views/home/index/home_start_steps.h"

#include "app/net/net_host.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"

#include <QDesktopServices>

namespace {

HomeStartSteps standardSteps()
{
    HomeStartSteps steps = HomeStartSteps::quiet();
    steps.loadConfig = [] { AppUtil::loadConfig(); };
    steps.loadOnceConfig = [] { AppUtil::loadOnceConfig(); };
    steps.updateApp = [] { AppUtil::updateApp(); };
    steps.loadUser = [] { UserUtil::loadUser(); };
    steps.loadUnreadNum = [] { UserUtil::loadUnreadNum(); };
    steps.clearFirstStart = [] { CacheUtil::setFirst(); };
    steps.offerLogin = [] { showLoginDialog(); };
    steps.loadDeviceInfo = [] { AppUtil::loadDeviceInfo(); };
    steps.checkHosts = [] { NetHost::check(); };
    steps.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return steps;
}

} // namespace

HomeStartSteps &HomeStartSteps::current()
{
    static HomeStartSteps steps = standardSteps();
    return steps;
}

void HomeStartSteps::reset()
{
    current() = standardSteps();
}

HomeStartSteps HomeStartSteps::quiet()
{
    const auto nothing = [] {};
    HomeStartSteps steps;
    for (std::function<void()> *step :
         {&steps.startUploadQueue, &steps.stopUploadQueue, &steps.loadConfig, &steps.loadOnceConfig,
          &steps.updateApp, &steps.loadUser, &steps.loadUnreadNum, &steps.clearFirstStart,
          &steps.pushSharedDocument, &steps.offerLogin, &steps.loadDeviceInfo, &steps.checkHosts,
          &steps.loadPrinters, &steps.closeBluetooth})
        *step = nothing;
    steps.openUrl = [](const QUrl &) {};
    return steps;
}
