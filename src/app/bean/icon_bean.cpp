/*
 * Reads and writes icons and groups of icons with one record type that holds a list of itself. Two
 * tables fill the same members from two JSON layouts, the pickers' own and the server's material
 * list; writing uses only the first.
 */
#include "app/bean/icon_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<IconBean> iconFields[] = {{"id", &IconBean::id},
                                                         {"name", &IconBean::name},
                                                         {"code", &IconBean::code},
                                                         {"groupId", &IconBean::groupId},
                                                         {"icon", &IconBean::icon}};

// Differs from the table above in two keys: "type" fills code and "link" fills icon.
constexpr bean_json::TextField<IconBean> artifactIconFields[] = {{"id", &IconBean::id},
                                                                 {"name", &IconBean::name},
                                                                 {"type", &IconBean::code},
                                                                 {"groupId", &IconBean::groupId},
                                                                 {"link", &IconBean::icon}};

} // namespace

// Makes a group, leaving code and icon empty. The three texts share one type, so their order at
// the call matters: group id, id, name.
IconBean::IconBean(QList<IconBean> icons, QString groupId, QString id, QString name)
    : name(std::move(name)), groupId(std::move(groupId)), id(std::move(id)), icons(std::move(icons))
{
}

IconBean IconBean::fromJson(const Json &json)
{
    IconBean bean = bean_json::readTextRecord<IconBean>(json, "icon", iconFields);
    // The function passes itself as the element reader, so groups within groups are read too, down
    // to records that list no members.
    bean.icons = NetJsonExtension::getList(json, "icons", &IconBean::fromJson);
    return bean;
}

IconBean IconBean::fromArtifactsJson(const Json &json)
{
    IconBean bean = bean_json::readTextRecord<IconBean>(json, "material", artifactIconFields);
    // Members are read in the plain layout, with "code" and "icon", even inside a material.
    bean.icons = NetJsonExtension::getList(json, "icons", &IconBean::fromJson);
    return bean;
}

// A record read by fromArtifactsJson is written with "code" and "icon", so its output has to be
// read back by fromJson.
IconBean::Json IconBean::toJson() const
{
    Json json = bean_json::writeTextRecord<IconBean>(*this, iconFields);
    json["icons"] = bean_json::records(icons);
    return json;
}
