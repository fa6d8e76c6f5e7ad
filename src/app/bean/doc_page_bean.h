// One page of the server's document list.
#pragma once

#include "app/bean/doc_bean.h"

#include <QList>

class DocPageBean {
public:
    using Json = nlohmann::ordered_json;

    qint64 page = 0;
    qint64 page_size = 0;
    qint64 total_row = 0;
    qint64 total_page = 0;
    QList<DocBean> list;

    // Fails (NetJsonError) when an entry of "list" is not an object.
    static DocPageBean fromJson(const Json &json);
    Json toJson() const;
};
