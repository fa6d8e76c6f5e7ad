// One variable of a label: its name and the ids of the nodes bound to it.
#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class LvVariableLink {
public:
    explicit LvVariableLink(QString variable, QStringList ids = {});

    QString variable;
    // Ids of the bound nodes, each at most once.
    QStringList ids;
    // Tells links apart while the variable dialog renames and reorders them; never stored.
    quint64 uniqueKey() const { return uniqueKey_; }

    void addNodeId(const QString &id);
    bool removeId(const QString &id);
    // Same name and ids, a new identity.
    std::shared_ptr<LvVariableLink> copy() const;

    // Same name, same number of ids and every id of this link among the other's.
    bool operator==(const LvVariableLink &other) const;

    // "variable" must be a text; "node_ids" is taken when it is a list of texts. Throws JsonTypeError.
    static std::shared_ptr<LvVariableLink> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

private:
    quint64 uniqueKey_;
};

using LvVariableLinkPtr = std::shared_ptr<LvVariableLink>;
using LvVariableLinks = QList<LvVariableLinkPtr>;
