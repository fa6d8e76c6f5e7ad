#include "app/utils/app_util.h"

#include "app/app_version.h"
#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "app/utils/printer_status.h"
#include "app/utils/setting_write.h"
#include "app/utils/time_util.h"
#include "app/utils/unit_util.h"

#include <QSysInfo>

#include <nlohmann/json.hpp>

namespace {

QString tr(const char *key)
{
    return AppTranslation::text(QString::fromLatin1(key), LocaleUtil::getLocaleCode());
}

std::function<void(const AppUtil::UpdateDialogRequest &)> &updateDialogHook()
{
    static std::function<void(const AppUtil::UpdateDialogRequest &)> hook;
    return hook;
}

bool bluetoothConnected()
{
    const PrinterStatus *status = PrinterStatus::current();
    return status && status->bluetoothConnected();
}

} // namespace

SizeBean AppUtil::defaultTemplateSize(QSizeF size)
{
    SizeBean bean;
    bean.width = size.width();
    bean.height = size.height();
    bean.width_inch = UnitUtil::inch(bean.width);
    bean.height_inch = UnitUtil::inch(bean.height);
    return bean;
}

QString AppUtil::phoneInfo(const QString &name, const QString &os, const QString &platform)
{
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    for (const auto &[key, value] : {std::pair{"name", name}, {"os", os}, {"platform", platform}}) {
        if (!value.isEmpty())
            info[key] = value.toStdString();
    }
    return QString::fromStdString(info.dump());
}

void AppUtil::loadDeviceInfo()
{
    // The server reads the platform as the Windows label followed by the version, whatever the system.
    const QString text = phoneInfo(QSysInfo::machineHostName(), QSysInfo::prettyProductName(),
                                   QStringLiteral("Window ") + QSysInfo::productVersion());
    if (!text.isEmpty() && AppSettings::netDevice.set(text))
        netClient().configNet();
}

void AppUtil::loadPrinterSetting()
{
    ALLOW_PAPER_LIST = {
        {0, QStringLiteral("GAP"), tr("paper_gap_paper")},
        {1, QStringLiteral("CONTINUE"), tr("paper_continuous_paper")},
        {2, QStringLiteral("BLACK_BLOCK"), tr("paper_black_mark_paper")},
    };
    // Millimetres per second of each whole inch per second, as the printers' manuals round them.
    static constexpr int speedMm[] = {25, 50, 76, 101, 127, 152, 177, 203, 228, 254, 279, 305};
    ALLOW_SPEED_LIST.clear();
    for (int value = 1; value <= 12; ++value) {
        ALLOW_SPEED_LIST.append({value, QStringLiteral("%1 inch/s").arg(value),
                                 QStringLiteral("%1 mm/s").arg(speedMm[value - 1])});
    }
    ALLOW_DENSITY_LIST.clear();
    for (int density = 1; density <= 15; ++density)
        ALLOW_DENSITY_LIST.append(density);
    ALLOW_LINEDOT_LIST.clear();
    for (int dots = 0; dots <= 10; ++dots)
        ALLOW_LINEDOT_LIST.append(dots);
    ALLOW_PRINT_AFTER_LIST = {
        {0, QStringLiteral("NO_ACTION"), tr("generic_no_action")},
        {1, QStringLiteral("TEAR"), tr("generic_torn_paper")},
        {2, QStringLiteral("CUT"), tr("generic_cut")},
        {3, QStringLiteral("PEEL"), tr("generic_peel_off")},
        {4, QStringLiteral("LINEDOTCUT"), tr("print_paper_after_cut")},
    };
    ALLOW_PRINT_METHOD_LIST = {{0, tr("generic_heat_sensitive")}, {1, tr("generic_hot_transfer")}};
    ALLOW_PRINT_VIRTUALIZE_LIST = {{false, tr("print_solid_line")}, {true, tr("print_dotted_line")}};
    ALLOW_ESC_DENSITY_LIST = {{0, tr("print_low")}, {1, tr("print_middle")}, {2, tr("print_high")}};
    ALLOW_ESC_LOCATION_LIST = {
        {0, tr("print_location_left")}, {1, tr("print_location_center")}, {2, tr("print_location_right")}};
}

bool AppUtil::isNewerVersion(const QString &candidate, const QString &current)
{
    const QStringList ours = current.split(QLatin1Char('.'));
    const QStringList theirs = candidate.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const qlonglong a = theirs.value(i).trimmed().toLongLong();
        const qlonglong b = ours.value(i).trimmed().toLongLong();
        if (a != b)
            return a > b;
    }
    return false;
}

void AppUtil::setUpdateDialogHook(std::function<void(const UpdateDialogRequest &)> hook)
{
    updateDialogHook() = std::move(hook);
}

QFuture<AppUtil::UpdateCheck> AppUtil::updateApp(bool checkTip, bool silence)
{
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters.addQueryItem(QStringLiteral("platform"), QStringLiteral("WINDOWS"));
    options.queryParameters.addQueryItem(QStringLiteral("platformtype"), QStringLiteral("X64"));
    if (silence) {
        options.queryParameters.addQueryItem(QStringLiteral("modes"), QStringLiteral("TIP"));
        options.queryParameters.addQueryItem(QStringLiteral("modes"), QStringLiteral("FORCE"));
    }
    QFuture<std::optional<NetResponse>> answer =
        netClient().get<NetResponse>(QStringLiteral("/api/v1/version/latest"), {}, options);
    if (!silence)
        answer = AppOverlay::behindLoading(answer);
    return answer.then(&netClient(), [checkTip, silence](std::optional<NetResponse> envelope) {
        if (!envelope || envelope->failure()) {
            updateVersion = VersionBean();
            // A manual check asked for an answer: a failed request is not "latest version".
            if (!silence)
                AppOverlay::toastKey(QStringLiteral("dialog_net_error"));
            return UpdateCheck::failed;
        }
        updateVersion = envelope->data && envelope->data->is_object() ? VersionBean::fromJson(*envelope->data)
                                                                       : VersionBean();
        if (updateVersion.version.isEmpty())
            return UpdateCheck::nothingShown;
        const bool newer = isNewerVersion(updateVersion.version, QString::fromLatin1(AppVersion::text));
        if ((silence && !newer) || !updateDialogHook())
            return UpdateCheck::nothingShown;
        if (checkTip && silence && updateVersion.mode == QLatin1String("TIP") && updateVersion.tip_days()) {
            const QString day = updateVersion.version + TimeUtil::now_yyyyMMdd();
            if (day == AppSettings::updateVersionDay.get())
                return UpdateCheck::nothingShown;
            SettingWrite::logged(AppSettings::updateVersionDay.set(day), "the day of the update check");
        }
        updateDialogHook()({updateVersion.content, updateVersion.mode == QLatin1String("FORCE"), !silence,
                            updateVersion.link, updateVersion.version});
        return UpdateCheck::shown;
    });
}

std::optional<QString> AppUtil::setCurDeviceName()
{
    const bool canPrint = !cur_device.bluetooth || bluetoothConnected();
    curDeviceName_ = canPrint && !cur_device.name.isEmpty() ? std::optional<QString>(cur_device.name) : std::nullopt;
    return curDeviceName_;
}

QString AppUtil::cur_device_name()
{
    return curDeviceName_.value_or(tr("hint_device_not_connected"));
}

bool AppUtil::printerCheck()
{
    return !cur_device.bluetooth || bluetoothConnected();
}

QFuture<bool> AppUtil::printerCanSet()
{
    return QtFuture::makeReadyFuture(printerCheck());
}

bool AppUtil::printerCannotPrint()
{
    const PrinterStatus *status = PrinterStatus::current();
    if (cur_device.bluetooth) {
        if (status && status->bluetoothBusy()) {
            AppOverlay::toastKey(QStringLiteral("dialog_waiting"));
            return true;
        }
        return false;
    }
    if (status && status->systemJobsInFlight() >= systemJobLimit) {
        AppOverlay::toastKey(QStringLiteral("dialog_print_many_waiting"));
        return true;
    }
    return false;
}
