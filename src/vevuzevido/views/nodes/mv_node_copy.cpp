/*
 * Assembles the arguments for a copied node: settings come from the source, the key from the
 * caller, and position and label from a placement that depends on which controller, if any, the
 * copy goes to.
 */
#include "vevuzevido/views/nodes/mv_node_copy.h"

#include "ostrel/label_canvas_controller.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"

LabelNodeArgs MvNodeCopy::nodeArgs(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey)
{
    const MvCopyPlacement placement = place(source, args, newNodeKey);
    LabelNodeArgs copy;
    copy.allowMove = source.allowMove;
    copy.allowResize = source.allowResize;
    copy.angle = source.angle;
    copy.clipBehavior = source.clipBehavior;
    copy.color = source.color();
    copy.key = args.key;
    copy.label = placement.label;
    copy.lock = source.lock;
    copy.offset = placement.offset;
    copy.quarterTurns = source.quarterTurns;
    copy.ratioBox = source.ratioBoxSetting;
    copy.refkey = source.refkey;
    copy.variable = source.variable();
    copy.varValue = source.varValue();
    return copy;
}

MvCopyPlacement MvNodeCopy::place(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey)
{
    // The editor's controller is tested first because it needs the more specific rule; a null
    // controller fails this cast and the next test, and reaches the last return.
    if (const auto *editor = dynamic_cast<const MivoraController *>(args.controller))
        return placeIn(source, *editor, newNodeKey);
    if (args.controller)
        return {source.defCopyOffset(*args.controller, args.controller->pasteCount), source.label};
    return {args.offset.value_or(source.offset() + QPointF(10, 10)), source.label};
}

MvCopyPlacement MvNodeCopy::placeIn(const LabelCanvasNode &source, const MivoraController &editor,
                                    const char *newNodeKey)
{
    // A source labelled "Title" with the suffix translated as "copy" gives the base "Title-copy".
    // The new-node text replaces only a missing label; an empty one is kept and gives "-copy".
    const QString base = source.label.value_or(osTr(QString::fromLatin1(newNodeKey))) + QLatin1Char('-')
                         + osTr(QStringLiteral("node_replica"));
    return {source.defCopyOffset(editor, editor.pasteCount), editor.getDefNodeLabel(source.code(), base)};
}
