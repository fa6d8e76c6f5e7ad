// Writing helpers the record writers share; included by their .cpp files only.
#pragma once

#include "app/net/net_json.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <utility>

namespace bean_json {

using Json = nlohmann::ordered_json;

inline Json text(const QString &value)
{
    return value.toStdString();
}

// An absent text is written as null.
inline Json text(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

inline Json texts(const QStringList &values)
{
    Json json = Json::array();
    for (const QString &value : values)
        json.push_back(value.toStdString());
    return json;
}

// The records' own maps, in list order.
template <typename List>
Json records(const List &list)
{
    Json json = Json::array();
    for (const auto &record : list)
        json.push_back(record.toJson());
    return json;
}

// A run of text members: its JSON key and the field that holds it, in writing order.
template <typename Bean>
using TextField = std::pair<const char *, QString Bean::*>;

// Reads each listed key with the tolerant text reader.
template <typename Bean>
void readTexts(const Json &json, Bean &bean, std::span<const TextField<Bean>> fields)
{
    for (const auto &[key, field] : fields)
        bean.*field = NetJsonExtension::getString(json, key);
}

template <typename Bean>
void writeTexts(Json &json, const Bean &bean, std::span<const TextField<Bean>> fields)
{
    for (const auto &[key, field] : fields)
        json[key] = text(bean.*field);
}

// A record made of text members only.
template <typename Bean>
Bean readTextRecord(const Json &json, const char *what, std::span<const TextField<Bean>> fields)
{
    NetJson::requireObject(json, what);
    Bean bean;
    readTexts(json, bean, fields);
    return bean;
}

template <typename Bean>
Json writeTextRecord(const Bean &bean, std::span<const TextField<Bean>> fields)
{
    Json json = Json::object();
    writeTexts(json, bean, fields);
    return json;
}

} // namespace bean_json
