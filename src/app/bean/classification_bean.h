// One node of the template category tree, with its sub-categories.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class ClassificationBean {
public:
    using Json = nlohmann::ordered_json;

    static ClassificationBean fromJson(const Json &json);
    // Keys in field order, "children" written recursively.
    Json toJson() const;
    // The node and, recursively, its children.
    ClassificationBean copyNew() const;
    bool operator==(const ClassificationBean &) const = default;

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    QString app;
    QString locale;
    QString name;
    // The parent's id.
    QString parent;
    QString state;
    // 1 marks an industry category.
    qint64 is_industry = 0;
    qint64 seq = 0;
    QList<ClassificationBean> children;
};
