#include "app/utils/app_util.h"

#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "app/utils/unit_util.h"

#include <QSysInfo>

#include <nlohmann/json.hpp>

namespace {

QString tr(const char *key)
{
    return AppTranslation::text(QString::fromLatin1(key), LocaleUtil::getLocaleCode());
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

