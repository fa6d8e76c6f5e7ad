/*
 * Builds a size bean from millimetres and describes this computer to the API client.
 * loadDeviceInfo() gathers the system's names, has phoneInfo() turn them into text, stores that
 * and then reconfigures the client.
 */
#include "app/utils/app_util.h"

#include "app/net/net_client.h"
#include "app/utils/cache/settings.h"
#include "app/utils/unit_util.h"

#include <QSysInfo>

#include <nlohmann/json.hpp>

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
        // With the name PC1, no os and the platform Window 11 the result is
        // {"name":"PC1","platform":"Window 11"}.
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
    // The text is stored before the client is reconfigured; when set() returns false the client is
    // left alone.
    if (!text.isEmpty() && AppSettings::netDevice.set(text))
        netClient().configNet();
}
