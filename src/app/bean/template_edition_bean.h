// A stored edition of a cloud template.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class TemplateEditionBean {
public:
    using Json = nlohmann::ordered_json;

    static TemplateEditionBean fromJson(const Json &json);
    Json toJson() const;
    // A copy without the remark.
    TemplateEditionBean copyNew() const;
    bool operator==(const TemplateEditionBean &) const = default;

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    QString template_id;
    QString vn;
    QString cover;
    QString link;
    QString remark;
};
