// One sheet or table of a data source: sheet names, header row and rows of texts.
#pragma once

#include "kesql/sheet_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

struct DataSourceBean {
    QStringList sheets;
    QStringList head;
    SheetRows data;

    // Null elements read as empty texts and a row that is not a list as an empty row; an element that is
    // neither text nor null fails the read (std::runtime_error naming it).
    static DataSourceBean fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // Reads an answer whose data is a sheet with its rows put into the sheet's cells as they are read, so
    // that a sheet of many rows never stands in memory as a JSON tree: parse the answer's text, then map its
    // data, on one thread. The result is fromJson's for the same text.
    class AnswerReader {
    public:
        // path names the members from the answer's top down to the sheet ({"data"} for the API's envelope).
        explicit AnswerReader(std::vector<std::string> path);
        // The answer with the sheet's rows left out; a discarded value with error set when it is no JSON or
        // a row holds something other than texts.
        nlohmann::ordered_json parse(const QByteArray &answer, QString *error) const;
        // The sheet of the parsed data, with the rows taken while it was parsed.
        DataSourceBean map(const nlohmann::ordered_json &data) const;

    private:
        std::vector<std::string> path_;
        std::shared_ptr<SheetRows> rows_;
    };
};
