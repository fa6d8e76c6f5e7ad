#include "kesql/data_source_bean.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

QStringList sheetTexts(const nlohmann::ordered_json &list, const char *what)
{
    QStringList result;
    for (const auto &element : list) {
        if (element.is_null())
            result.append(QString());
        else if (element.is_string())
            result.append(QString::fromStdString(element.get<std::string>()));
        else
            throw std::runtime_error(std::string("data source: an element of \"") + what + "\" is not a text");
    }
    return result;
}

QStringList sheetTextsOf(const nlohmann::ordered_json &json, const char *key)
{
    const auto it = json.is_object() ? json.find(key) : json.end();
    return it != json.end() && it->is_array() ? sheetTexts(*it, key) : QStringList();
}

nlohmann::ordered_json textArray(const QStringList &list)
{
    auto json = nlohmann::ordered_json::array();
    for (const QString &text : list)
        json.push_back(text.toStdString());
    return json;
}

} // namespace

DataSourceBean DataSourceBean::fromJson(const nlohmann::ordered_json &json)
{
    DataSourceBean bean;
    bean.sheets = sheetTextsOf(json, "sheets");
    bean.head = sheetTextsOf(json, "head");
    const auto rows = json.is_object() ? json.find("data") : json.end();
    if (rows != json.end() && rows->is_array()) {
        for (const auto &row : *rows)
            bean.data.append(row.is_array() ? sheetTexts(row, "data") : QStringList());
    }
    return bean;
}

nlohmann::ordered_json DataSourceBean::toJson() const
{
    auto rows = nlohmann::ordered_json::array();
    for (const QStringList &row : data)
        rows.push_back(textArray(row));
    return {{"sheets", textArray(sheets)}, {"head", textArray(head)}, {"data", std::move(rows)}};
}
