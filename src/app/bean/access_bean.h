// The rights the server grants a user: API paths of the back end and the front end.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One granted right.
class AccessAllowBean {
public:
    using Json = nlohmann::ordered_json;

    static AccessAllowBean fromJson(const Json &json);
    Json toJson() const;

    // The API path the right opens.
    QString path;
    QString name;
    QString id;
};

class AccessBean {
public:
    using Json = nlohmann::ordered_json;

    static AccessBean fromJson(const Json &json);
    Json toJson() const;

    QList<AccessAllowBean> backend;
    QList<AccessAllowBean> frontend;
};
