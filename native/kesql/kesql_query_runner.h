// Runs one SQL text on a database and turns its answer into the parts a query reply streams.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class QSqlDatabase;

class KesqlQueryRunner {
public:
    using Part = nlohmann::ordered_json;

    // Calls sendPart once per "columns", "column_types" and "data" part (rows in batches). Returns the
    // driver's error text when the query fails, before or while rows are read.
    static std::optional<QString> run(QSqlDatabase &db, const QString &sql,
                                      const std::function<void(const Part &)> &sendPart);

    // Upper-case type name for a column as the driver reports it (NAME, DATE, TIMESTAMP, ...).
    static QString typeName(const QString &driver, int typeId, int metaTypeId);
};
