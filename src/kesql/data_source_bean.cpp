#include "kesql/data_source_bean.h"

#include "json_input/json_input.h"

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

// One row of "data" into the sheet's cells; false when an element is neither text nor null.
bool appendRow(SheetRows &rows, const nlohmann::ordered_json &row)
{
    if (row.is_array()) {
        for (const auto &element : row) {
            if (element.is_string())
                rows.appendCell(element.get_ref<const std::string &>());
            else if (element.is_null())
                rows.appendCell({});
            else
                return false;
        }
    }
    rows.endRow();
    return true;
}

constexpr const char *kNotAText = "data source: an element of \"data\" is not a text";

// The sheet's names and head from json, and its rows from taken when json's "data" is a list (the one the
// rows were taken from), else none.
DataSourceBean sheetOf(const nlohmann::ordered_json &json, const SheetRows *taken)
{
    DataSourceBean bean;
    bean.sheets = sheetTextsOf(json, "sheets");
    bean.head = sheetTextsOf(json, "head");
    const auto rows = json.is_object() ? json.find("data") : json.end();
    if (rows == json.end() || !rows->is_array())
        return bean;
    if (taken) {
        bean.data = *taken;
        return bean;
    }
    for (const auto &row : *rows) {
        if (!appendRow(bean.data, row))
            throw std::runtime_error(kNotAText);
    }
    bean.data.squeeze();
    return bean;
}

} // namespace

DataSourceBean DataSourceBean::fromJson(const nlohmann::ordered_json &json)
{
    return sheetOf(json, nullptr);
}

DataSourceBean::AnswerReader::AnswerReader(std::vector<std::string> path)
    : path_(std::move(path)), rows_(std::make_shared<SheetRows>())
{
}

nlohmann::ordered_json DataSourceBean::AnswerReader::parse(const QByteArray &answer, QString *error) const
{
    std::vector<std::string> rowsPath = path_;
    rowsPath.emplace_back("data");
    const std::shared_ptr<SheetRows> rows = rows_;
    const JsonInput::Take take{
        .path = std::move(rowsPath),
        .start = [rows] { *rows = SheetRows(); },
        .take =
            [rows](nlohmann::ordered_json &&row, QString *why) {
                if (appendRow(*rows, row))
                    return true;
                *why = QString::fromLatin1(kNotAText);
                return false;
            },
    };
    nlohmann::ordered_json json = JsonInput::parse(answer, take, error);
    rows_->squeeze();
    return json;
}

DataSourceBean DataSourceBean::AnswerReader::map(const nlohmann::ordered_json &data) const
{
    DataSourceBean bean = sheetOf(data, rows_.get());
    // The reader hands its rows on once; the sheet now holds them.
    *rows_ = SheetRows();
    return bean;
}

nlohmann::ordered_json DataSourceBean::toJson() const
{
    auto rows = nlohmann::ordered_json::array();
    for (const QStringList row : data)
        rows.push_back(textArray(row));
    return {{"sheets", textArray(sheets)}, {"head", textArray(head)}, {"data", std::move(rows)}};
}
