/*
 * Builds the settings a copied node starts from: the shared ones first, then those taken from the
 * source itself.
 */
#include "label_document/nodes/mv_node_copy.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/mv_node_helpers.h"

LabelNodeArgs MvNodeCopy::nodeArgs(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey)
{
    LabelNodeArgs copy = MvNodeHelpers::copyCommonArgs(source, args);
    // Without an editor, the label stays as copyCommonArgs left it.
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args))
        copy.label = replicaLabel(source, *editor, newNodeKey);
    copy.ratioBox = source.ratioBoxSetting;
    copy.refkey = source.refkey;
    copy.variable = source.variable();
    copy.varValue = source.varValue();
    return copy;
}

QString MvNodeCopy::replicaLabel(const LabelCanvasNode &source, const MvNodeEditor &editor, const char *newNodeKey)
{
    // A label that is present but empty still counts, so it gives "-" and the suffix rather than
    // the new-node text.
    const QString base = source.label.value_or(osTr(QString::fromLatin1(newNodeKey))) + QLatin1Char('-')
                         + osTr(QStringLiteral("node_replica"));
    return editor.getDefNodeLabel(source.code(), base);
}
