// The server's ticket for one presigned upload to object storage.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <utility>

class OssBean {
public:
    using Json = nlohmann::ordered_json;

    static OssBean fromJson(const Json &json);

    QString bucket;
    // The form goes to endpoint "/" bucket.
    QString endpoint;
    // The object key the file is stored under.
    QString key;
    // The form fields to send with the file, name and value, in the server's order.
    QList<std::pair<QString, QString>> presigned;
    // The public address prefix of stored objects; endpoint "/" bucket when empty.
    QString prefix;
};
