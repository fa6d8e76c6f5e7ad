// The one reader of node records: dispatches on "code" to the editor node kind's reader.
#pragma once

#include "ostrel/label_canvas_node.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>

class MvNodeEditor;

class MvNodeHelpers {
public:
    using Reader = std::function<LabelNodePtr(const nlohmann::ordered_json &record)>;

    // Reads one node record; never empty. The code is matched exactly (case counts). Only the kinds the
    // editor edits (text, barcode, qrcode, datetime, serialNumber, image, line, path, material, symbol,
    // table) are read, each by its kind's reader; any other code, a missing code, and an editor kind
    // whose reader is not installed give an UnknownNode placeholder. Readers throw JsonTypeError on a
    // missing required key or a value of the wrong kind.
    static LabelNodePtr fromJson(const nlohmann::ordered_json &record);
    // Whether records of the code are read by a reader of their kind.
    static bool isEditorKind(NodeCode code);
    // Installs (or, with an empty reader, removes) the reader of an editor kind and answers the one it
    // replaced; codes that are not editor kinds are refused (the empty reader is answered).
    static Reader registerReader(NodeCode code, Reader reader);
    static bool hasReader(NodeCode code);

    // The common keys most node readers take: "id", "offset" (required), "color", "quarter_turns",
    // "lock", "angle", "clip_behavior", "label", and "allow_resize" and "allow_move" (required unless
    // allowFlagsDefault, when a missing flag is true). Throws JsonTypeError.
    static LabelNodeArgs readCommonArgs(const nlohmann::ordered_json &record, bool allowFlagsDefault = false);
    // The common settings a copy keeps (flags, clip, colour, quarter turns, lock, angle, label) with the
    // copy's key and place: the paste offset when copied through an editor controller, else the given
    // offset or the source's moved by 10 points.
    static LabelNodeArgs copyCommonArgs(const LabelCanvasNode &source, const NodeCopyArgs &args);
    // The settings with the node's name and place filled in.
    static LabelNodeArgs placed(LabelNodeArgs args, const std::optional<QString> &label, const QPointF &offset);
    // The editor controller a copy is made through, if any.
    static const MvNodeEditor *editorOf(const NodeCopyArgs &args);
};
