// The bound columns of a label: which column of its data source feeds which variable.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

struct LvExcelHeader {
    // 0-based position of the column in a data row.
    qint64 columnIdx = 0;
    QString header;
    // The variable the column feeds, none when it feeds nothing.
    std::optional<QString> variable;

    bool operator==(const LvExcelHeader &other) const = default;

    // "column_idx" a required integer, "header" a required text, "variable" an optional text.
    static LvExcelHeader fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

class LvExcelEntity {
public:
    QString fileName;
    QList<LvExcelHeader> headers;

    // Same file name, as many headers, and every header of this one among the other's.
    bool operator==(const LvExcelEntity &other) const;

    // Throws JsonTypeError for a value of the wrong kind.
    static std::shared_ptr<LvExcelEntity> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

using LvExcelEntityPtr = std::shared_ptr<LvExcelEntity>;
