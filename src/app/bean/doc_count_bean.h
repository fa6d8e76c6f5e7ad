// The user's cloud document quota: documents stored, free slots and the limit.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtGlobal>

class DocCountBean {
public:
    using Json = nlohmann::ordered_json;

    qint64 total = 0;
    qint64 leave_total = 0;
    qint64 limit_total = 0;

    // One free slot is enough for one more document.
    bool hasRoom() const { return leave_total >= 1; }

    static DocCountBean fromJson(const Json &json);
    Json toJson() const;
};
