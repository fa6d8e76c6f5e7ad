/*
 * Holds the current printer and derives from it the name to show, which is absent while the
 * printer cannot print. Both store() and restore() go through set(), adding the cache write or
 * read. Connection and load are asked of PrinterStatus::current(), which may be null, so a changed
 * connection reaches the shown name only when refresh() or set() runs again.
 */
#include "app/utils/current_printer.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/printer_status.h"

#include <nlohmann/json.hpp>

namespace {

bool bluetoothConnected()
{
    const PrinterStatus *status = PrinterStatus::current();
    return status && status->bluetoothConnected();
}

} // namespace

CurrentPrinter &CurrentPrinter::instance()
{
    static CurrentPrinter printer;
    return printer;
}

void CurrentPrinter::set(const DeviceBean &device)
{
    const bool sameDevice = device.toJson() == device_.toJson();
    device_ = device;
    // One signal for one change, whether the device, its shown name or both differ.
    if (!updateShownName() && !sameDevice)
        emit changed();
}

bool CurrentPrinter::store(const DeviceBean &device)
{
    set(device);
    return CacheUtil::setCurDevice(device);
}

bool CurrentPrinter::remember(const DeviceBean &device, bool connect)
{
    if (device.mac.isEmpty() || device.name.isEmpty())
        return false;
    // The condition is the whole `connect || same address` test; another known printer skips
    // store() and counts as success.
    const bool current = connect || device_.mac == device.mac ? store(device) : true;
    // writeDevice() stands first in the && so that the list is written even when storing the
    // current printer failed.
    return CacheUtil::writeDevice(device, connect) && current;
}

void CurrentPrinter::restore()
{
    set(CacheUtil::getCurDevice());
}

std::optional<QString> CurrentPrinter::refresh()
{
    updateShownName();
    return shownName_;
}

bool CurrentPrinter::updateShownName()
{
    const std::optional<QString> shown =
        canPrint() && !device_.name.isEmpty() ? std::optional<QString>(device_.name) : std::nullopt;
    if (shown == shownName_)
        return false;
    // Assigned before the signal, so that a slot calling shownName() reads the new name.
    shownName_ = shown;
    emit changed();
    return true;
}

QString CurrentPrinter::shownName() const
{
    return shownName_.value_or(
        AppTranslation::text(QStringLiteral("hint_device_not_connected"), LocaleUtil::getLocaleCode()));
}

bool CurrentPrinter::canPrint() const
{
    return !device_.bluetooth || bluetoothConnected();
}

QFuture<bool> CurrentPrinter::canSet() const
{
    return QtFuture::makeReadyFuture(canPrint());
}

bool CurrentPrinter::busy() const
{
    const PrinterStatus *status = PrinterStatus::current();
    if (!status)
        return false;
    // With five system jobs in flight another is taken; with six, the limit, it is refused.
    return device_.bluetooth ? status->bluetoothBusy() : status->systemJobsInFlight() >= systemJobLimit;
}

bool CurrentPrinter::refusesAnotherJob() const
{
    if (!busy())
        return false;
    AppOverlay::toastKey(device_.bluetooth ? QStringLiteral("dialog_waiting") : QStringLiteral("dialog_print_many_waiting"));
    return true;
}
