// One sheet or table of a data source: sheet names, header row and rows of texts.
#pragma once

#include <QList>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

struct DataSourceBean {
    QStringList sheets;
    QStringList head;
    QList<QStringList> data;

    // Null elements read as empty texts and a row that is not a list as an empty row; an element that is
    // neither text nor null fails the read (std::runtime_error naming it).
    static DataSourceBean fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
