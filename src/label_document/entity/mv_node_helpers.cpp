/*
 * Turns stored records into nodes through a table of readers, and builds the common settings used
 * when nodes are read or copied. A record's code must be on the fixed list of editor kinds and
 * also have an entry in the table; otherwise the record becomes an unknown node. The table is one
 * process-wide map without a lock, so installing readers must not overlap with reading records on
 * another thread.
 */
#include "label_document/entity/mv_node_helpers.h"

#include "ostrel/label_canvas_controller.h"
#include "ostrel/label_json_util.h"
#include "ostrel/unknown_node.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_image_node.h"
#include "label_document/nodes/mv_line_node.h"
#include "label_document/nodes/mv_material_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_shape_node.h"
#include "label_document/nodes/mv_table_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <map>

namespace mv_node_helpers_detail {

// The editor's node kinds with their readers. A kind whose editor node is not built yet has no entry,
// so its records read as unknown nodes until it is installed here.
std::map<NodeCode, MvNodeHelpers::Reader> &readers()
{
    // Built on the first call and shared from then on, so a reader installed later serves the next
    // lookup. Barcode and qrcode have the same reader, as do material and symbol; it receives the
    // whole record and so can still see which code it has.
    static std::map<NodeCode, MvNodeHelpers::Reader> table = {
        {NodeCode::text, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvTextNode::formJson(record); }},
        {NodeCode::barcode, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvBarcodeNode::fromJson(record); }},
        {NodeCode::qrcode, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvBarcodeNode::fromJson(record); }},
        {NodeCode::datetime, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvDateTimeNode::fromJson(record); }},
        {NodeCode::serialNumber, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvSerialNode::fromJson(record); }},
        {NodeCode::line, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvLineNode::fromJson(record); }},
        {NodeCode::path, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvShapeNode::fromJson(record); }},
        {NodeCode::image, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvImageNode::fromJson(record); }},
        {NodeCode::material, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvMaterialNode::fromJson(record); }},
        {NodeCode::symbol, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvMaterialNode::fromJson(record); }},
        {NodeCode::table, [](const nlohmann::ordered_json &record) -> LabelNodePtr { return MvTableNode::fromJson(record); }},
    };
    return table;
}

} // namespace mv_node_helpers_detail

bool MvNodeHelpers::isEditorKind(NodeCode code)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when NodeCode grows. A new kind needs a case here as well as a reader in the table.
    switch (code) {
    case NodeCode::text:
    case NodeCode::barcode:
    case NodeCode::qrcode:
    case NodeCode::datetime:
    case NodeCode::serialNumber:
    case NodeCode::image:
    case NodeCode::line:
    case NodeCode::path:
    case NodeCode::material:
    case NodeCode::symbol:
    case NodeCode::table:
        return true;
    // Stored shapes are always "path"; these codes, and the kinds the editor never made, stay unknown.
    case NodeCode::unknown:
    case NodeCode::circle:
    case NodeCode::rectangle:
    case NodeCode::spiral:
    case NodeCode::star:
    case NodeCode::triangle:
    case NodeCode::frame:
    case NodeCode::graffiti:
    case NodeCode::interactive_image:
    case NodeCode::lock_field:
        return false;
    }
    return false;
}

LabelNodePtr MvNodeHelpers::fromJson(const nlohmann::ordered_json &record)
{
    const auto code = LabelJsonUtil::readEnum<NodeCode>(LabelJsonUtil::readText(record, "code"));
    // The kind is tested before the table is searched: a record with NodeCode::circle goes
    // straight to the unknown node. An editor kind without an entry falls through to the same
    // place.
    if (code && isEditorKind(*code)) {
        const auto &table = mv_node_helpers_detail::readers();
        if (const auto it = table.find(*code); it != table.end())
            return it->second(record);
    }
    return UnknownNode::fromJson(record);
}

MvNodeHelpers::Reader MvNodeHelpers::registerReader(NodeCode code, Reader reader)
{
    // Without this test a reader could be stored that fromJson would not reach, since it asks
    // isEditorKind first.
    if (!isEditorKind(code))
        return {};
    auto &table = mv_node_helpers_detail::readers();
    Reader previous;
    if (const auto it = table.find(code); it != table.end()) {
        // The old reader is moved out before its entry is erased, so the caller can pass it back
        // later to restore the table. Erasing first is also what makes an empty reader mean
        // removal.
        previous = std::move(it->second);
        table.erase(it);
    }
    // An empty reader is not stored, because calling an empty std::function throws
    // std::bad_function_call and fromJson calls whatever it finds.
    if (reader)
        table[code] = std::move(reader);
    return previous;
}

bool MvNodeHelpers::hasReader(NodeCode code)
{
    // Counting entries is enough, since registerReader stores no empty reader.
    return mv_node_helpers_detail::readers().count(code) > 0;
}

LabelNodeArgs MvNodeHelpers::readCommonArgs(const nlohmann::ordered_json &record, bool allowFlagsDefault)
{
    using Util = LabelJsonUtil;
    // With allowFlagsDefault a stored false is still kept, as value_or fills in only for a missing
    // flag.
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
    // The test also proves that args.controller is not null before it is dereferenced. On this
    // path an offset given in args is ignored. Without an editor and without a given offset, a
    // source at (5, 5) puts its copy at (15, 15).
    if (editorOf(args))
        copy.offset = source.defCopyOffset(*args.controller, args.controller->pasteCount);
    else
        copy.offset = args.offset.value_or(source.offset() + QPointF(10, 10));
    return copy;
}

LabelNodeArgs MvNodeHelpers::placed(LabelNodeArgs args, const std::optional<QString> &label, const QPointF &offset)
{
    // args was taken by value, so the caller's settings stay as they were. The label is replaced
    // even when the new one is empty.
    args.label = label;
    args.offset = offset;
    return args;
}

const MvNodeEditor *MvNodeHelpers::editorOf(const NodeCopyArgs &args)
{
    // The cast looks at the controller's run-time type, so a controller that is not also an
    // MvNodeEditor gives null, and so does a null pointer.
    return dynamic_cast<const MvNodeEditor *>(args.controller);
}
