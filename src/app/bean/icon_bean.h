// A symbol, material icon or user material of the pickers, or a group of them.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class IconBean {
public:
    using Json = nlohmann::ordered_json;

    IconBean() = default;
    explicit IconBean(QList<IconBean> icons, QString groupId = {}, QString id = {}, QString name = {});

    static IconBean fromJson(const Json &json);
    // A user material as the server lists it: its kind under "type", its picture under "link".
    static IconBean fromArtifactsJson(const Json &json);
    Json toJson() const;

    QString name;
    QString code;
    QString groupId;
    // The picture's address.
    QString icon;
    QString id;
    // The members of a group.
    QList<IconBean> icons;
};
