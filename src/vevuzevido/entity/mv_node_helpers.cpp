#include "vevuzevido/entity/mv_node_helpers.h"

#include "ostrel/label_json_util.h"
#include "ostrel/unknown_node.h"

#include <map>

namespace mv_node_helpers_detail {
std::map<NodeCode, MvNodeHelpers::Reader> &readers()
{
    static std::map<NodeCode, MvNodeHelpers::Reader> table;
    return table;
}
} // namespace mv_node_helpers_detail

LabelNodePtr MvNodeHelpers::fromJson(const nlohmann::ordered_json &record)
{
    const auto code = LabelJsonUtil::readEnum<NodeCode>(LabelJsonUtil::readText(record, "code"));
    if (code) {
        const auto &table = mv_node_helpers_detail::readers();
        const auto it = table.find(*code);
        if (it != table.end())
            return it->second(record);
    }
    return UnknownNode::fromJson(record);
}

void MvNodeHelpers::registerReader(NodeCode code, Reader reader)
{
    if (reader)
        mv_node_helpers_detail::readers()[code] = std::move(reader);
    else
        mv_node_helpers_detail::readers().erase(code);
}

bool MvNodeHelpers::hasReader(NodeCode code)
{
    return mv_node_helpers_detail::readers().count(code) > 0;
}
