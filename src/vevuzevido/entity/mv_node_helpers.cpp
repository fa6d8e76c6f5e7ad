#include "vevuzevido/entity/mv_node_helpers.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_canvas_controller.h"
#include "ostrel/unknown_node.h"
#include "vevuzevido/state/mivora_controller.h"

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

LabelNodeArgs MvNodeHelpers::readCommonArgs(const nlohmann::ordered_json &record, bool allowFlagsDefault)
{
    using Util = LabelJsonUtil;
    const auto flag = [&](const char *key) {
        const std::optional<bool> value = Util::readBool(record, key);
        return allowFlagsDefault ? value.value_or(true) : Util::required(value, key);
    };
    LabelNodeArgs args;
    args.key = Util::readKey(record);
    args.offset = Util::readOffset(record);
    args.color = Util::readColor(record);
    args.quarterTurns = Util::readQuarterTurns(record);
    args.lock = Util::readLock(record);
    args.angle = Util::readAngle(record);
    args.clipBehavior = Util::readClip(record);
    args.label = Util::readText(record, "label");
    args.allowResize = flag("allow_resize");
    args.allowMove = flag("allow_move");
    return args;
}

LabelNodeArgs MvNodeHelpers::copyCommonArgs(const LabelCanvasNode &source, const NodeCopyArgs &args)
{
    LabelNodeArgs copy;
    copy.key = args.key;
    copy.allowMove = source.allowMove;
    copy.allowResize = source.allowResize;
    copy.clipBehavior = source.clipBehavior;
    copy.color = source.color();
    copy.quarterTurns = source.quarterTurns;
    copy.lock = source.lock;
    copy.angle = source.angle;
    copy.label = source.label;
    if (const MivoraController *editor = editorOf(args))
        copy.offset = source.defCopyOffset(*editor, editor->pasteCount);
    else
        copy.offset = args.offset.value_or(source.offset() + QPointF(10, 10));
    return copy;
}

const MivoraController *MvNodeHelpers::editorOf(const NodeCopyArgs &args)
{
    return dynamic_cast<const MivoraController *>(args.controller);
}
