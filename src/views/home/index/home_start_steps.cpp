/*
 * Builds a table of callbacks through which the home page reaches the update, user, printer,
 * network and dialog services. The standard table starts from the quiet one, where each step does
 * nothing, and puts the real calls over it. One shared table is handed out by reference, so a
 * replaced member holds for all later callers until reset.
 */
#include "views/home/index/home_start_steps.h"

#include "app/net/net_host.h"
#include "app/utils/app_update.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/launch_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/share_util.h"
#include "app/utils/template_util.h"
#include "app/utils/user_util.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"
#include "design/bn_dialog_helper.h"
#include "views/dialog/dialog_registry.h"

namespace {

HomeStartSteps standardSteps()
{
    // Starting from quiet keeps a step without an assignment below callable; calling an empty
    // std::function would throw.
    HomeStartSteps steps = HomeStartSteps::quiet();
    steps.startUploadQueue = [] { TemplateUtil::init(); };
    steps.stopUploadQueue = [] { TemplateUtil::dispose(); };
    steps.loadConfig = [] { Catalogues::instance().loadConfig(); };
    steps.loadOnceConfig = [] { Catalogues::instance().loadOnceConfig(); };
    steps.updateApp = [] { AppUpdate::check(); };
    steps.loadUser = [] { UserUtil::loadUser(); };
    steps.loadUnreadNum = [] { UserUtil::loadUnreadNum(); };
    steps.clearFirstStart = [] { SettingWrite::logged(CacheUtil::setFirst(), "that the first start is over"); };
    steps.offerLogin = [] { return showLoginDialog().then([](const QVariant &) {}); };
    steps.loadDeviceInfo = [] { AppUtil::loadDeviceInfo(); };
    steps.checkHosts = [] { NetHost::check(); };
    steps.pushSharedDocument = [] { ShareUtil::push(); };
    steps.loadPrinters = [] { PrinterUtil::loadData(); };
    steps.closeBluetooth = [] {
        const auto &device = PrinterManager::instance().device();
        // Both must hold: the flag alone does not prove that there is a device to call.
        if (Bluetooth::connected && device)
            device->disconnect();
    };
    steps.openUrl = [](const QString &link) { LaunchUtil::openUrl(link); };
    steps.tellKeptData = [](const QString &message) {
        BNMessageAlertOptions alert;
        alert.title = LocaleTextUtil::text(QStringLiteral("generic_tip"));
        alert.hideNegative = true;
        BNDialogHelper::showMessageAlertDialog(message, LocaleTextUtil::text(QStringLiteral("generic_sure")), alert);
    };
    return steps;
}

} // namespace

HomeStartSteps &HomeStartSteps::current()
{
    // Built on the first call. A reference taken earlier stays valid through reset, which assigns
    // into this same object.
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
    // A new step without arguments or result must join this list, or it stays empty and throws
    // when called. The other three differ in signature and are set singly; offerLogin gives a
    // finished future, so a caller waiting for the dialog goes on at once.
    for (std::function<void()> *step :
         {&steps.startUploadQueue, &steps.stopUploadQueue, &steps.loadConfig, &steps.loadOnceConfig,
          &steps.updateApp, &steps.loadUser, &steps.loadUnreadNum, &steps.clearFirstStart,
          &steps.pushSharedDocument, &steps.loadDeviceInfo, &steps.checkHosts,
          &steps.loadPrinters, &steps.closeBluetooth})
        *step = nothing;
    steps.offerLogin = [] { return QtFuture::makeReadyFuture(); };
    steps.openUrl = [](const QString &) {};
    steps.tellKeptData = [](const QString &) {};
    return steps;
}
