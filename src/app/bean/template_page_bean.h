// One page of a template list answer.
#pragma once

#include "app/bean/template_bean.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

class TemplatePageBean {
public:
    using Json = nlohmann::ordered_json;

    static TemplatePageBean fromJson(const Json &json);
    Json toJson() const;

    qint64 page = 0;
    qint64 page_size = 0;
    qint64 total_row = 0;
    qint64 total_page = 0;
    QList<TemplateBean> list;
};
