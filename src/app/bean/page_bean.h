// One page of a list answer: where it stands among the pages, and the records on it.
#pragma once

#include <QList>

#include <nlohmann/json_fwd.hpp>

template <typename Record>
class PageBean {
public:
    using Json = nlohmann::ordered_json;

    // Fails (NetJsonError) when the page or an entry of "list" is not an object.
    static PageBean fromJson(const Json &json);
    Json toJson() const;

    qint64 page = 0;
    qint64 page_size = 0;
    qint64 total_row = 0;
    qint64 total_page = 0;
    QList<Record> list;
};
