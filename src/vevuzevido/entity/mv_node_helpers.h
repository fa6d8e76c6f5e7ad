// The one reader of node records: dispatches on "code" to the reader registered for that node kind.
#pragma once

#include "ostrel/label_canvas_node.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>

class MvNodeHelpers {
public:
    using Reader = std::function<LabelNodePtr(const nlohmann::ordered_json &record)>;

    // Reads one node record. A code without a reader (unknown names, a missing code, the kinds the
    // editor does not edit) gives an UnknownNode placeholder. Readers throw JsonTypeError on a value of
    // the wrong kind.
    static LabelNodePtr fromJson(const nlohmann::ordered_json &record);
    // Installs (or, with an empty reader, removes) the reader of one node code.
    static void registerReader(NodeCode code, Reader reader);
    static bool hasReader(NodeCode code);
};
