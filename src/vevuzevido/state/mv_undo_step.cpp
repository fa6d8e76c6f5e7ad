#include "vevuzevido/state/mv_undo_step.h"

#include "label_document/entity/mv_node_helpers.h"

#include <QDebug>

using Json = nlohmann::ordered_json;

Json MvUndoStep::make(Json labelSettings, Json nodes)
{
    Json json = Json::object();
    json["label"] = std::move(labelSettings);
    json["nodes"] = std::move(nodes);
    return json;
}

std::optional<MvUndoStep::Read> MvUndoStep::read(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    const Json *list = json.is_array() ? &json : nullptr;
    if (json.is_object()) {
        const auto nodes = json.find("nodes");
        if (nodes != json.end() && nodes->is_array())
            list = &*nodes;
    }
    if (!list)
        return std::nullopt;
    Read read;
    try {
        for (const auto &record : *list)
            read.nodes.append(MvNodeHelpers::fromJson(record));
    } catch (const std::exception &error) {
        qWarning() << "undo snapshot could not be read:" << error.what();
        return std::nullopt;
    }
    if (json.is_object())
        read.labelSettings = json.value("label", Json());
    return read;
}

bool MvUndoStep::holds(const Json &step, const Json &labelSettings, const std::function<bool(const Json &)> &sameNodes)
{
    if (!step.is_object())
        return false;
    const auto label = step.find("label");
    const auto nodes = step.find("nodes");
    return label != step.end() && *label == labelSettings && nodes != step.end() && sameNodes(*nodes);
}
