/*
 * Keeps a variable's name with the node ids bound to it, and reads and writes the pair as JSON.
 * The constructor draws a fresh number from a process-wide counter, so links made by copy() or
 * read from JSON can be equal in content and still differ in key.
 */
#include "label_document/entity/lv_variable_link.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace lv_variable_link_detail {
quint64 nextUniqueKey()
{
    // Atomic, so links made on several threads at once get different numbers. The first one handed
    // out is 1.
    static std::atomic<quint64> counter{0};
    return ++counter;
}
} // namespace lv_variable_link_detail

LvVariableLink::LvVariableLink(QString variable, QStringList ids)
    : variable(std::move(variable)), ids(std::move(ids)), uniqueKey_(lv_variable_link_detail::nextUniqueKey())
{
}

void LvVariableLink::addNodeId(const QString &id)
{
    // Keeping ids free of duplicates lets removeId unbind a node by removing a single entry.
    if (!ids.contains(id))
        ids.append(id);
}

bool LvVariableLink::removeId(const QString &id)
{
    return ids.removeOne(id);
}

std::shared_ptr<LvVariableLink> LvVariableLink::copy() const
{
    // Goes through the constructor to get a new key; the implicit copy constructor would carry
    // uniqueKey_ over.
    return std::make_shared<LvVariableLink>(variable, ids);
}

bool LvVariableLink::operator==(const LvVariableLink &other) const
{
    // The key is left out and the order of ids is ignored: {a, b} equals {b, a}.
    if (variable != other.variable || ids.size() != other.ids.size())
        return false;
    return std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return other.ids.contains(id); });
}

std::shared_ptr<LvVariableLink> LvVariableLink::fromJson(const nlohmann::ordered_json &json)
{
    const auto variable = LabelJsonUtil::readText(json, "variable");
    if (!variable)
        throw JsonTypeError("\"variable\": expected a text, found nothing");
    QStringList ids;
    const auto nodeIds = json.find("node_ids");
    if (nodeIds != json.end() && nodeIds->is_array()) {
        for (const auto &element : *nodeIds) {
            if (!element.is_string())
                throw JsonTypeError("\"node_ids\": expected texts, found " + element.dump());
            ids.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return std::make_shared<LvVariableLink>(*variable, ids);
}

nlohmann::ordered_json LvVariableLink::toJson() const
{
    nlohmann::ordered_json json;
    json["variable"] = variable.toStdString();
    json["node_ids"] = nlohmann::ordered_json::array();
    for (const QString &id : ids)
        json["node_ids"].push_back(id.toStdString());
    return json;
}
