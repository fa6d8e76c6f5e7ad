// A label shape of the shape catalogue with the preset sizes offered for it.
#pragma once

#include "app/bean/template_bean.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class ShapeBean {
public:
    using Json = nlohmann::ordered_json;

    static ShapeBean fromJson(const Json &json);
    Json toJson() const;

    QString code;
    QList<TemplateBean> specifications;
};
