/*
 * Writes the serial-number section's input into the selected serial nodes and serial barcodes. The
 * kind wrapper of each node decides how its start value is read and written. Typing goes through
 * editSerial in live mode, and commitSerial then applies conditionally; the interval, prefix and
 * suffix setters leave the mode to the caller.
 */
#include "vevuzevido/views/edit_views/serial_edits.h"

#include "label_document/label_config.h"
#include "label_document/nodes/mv_barcode_node.h"

void SerialEdits::chooseKind(const Selection &selection, int index)
{
    const QList<LvSerialNumberTypeWrapper> &kinds = LabelConfig::serialTypeWrappers();
    const Selection live = selection.alive();
    if (index < 0 || index >= kinds.size() || live.isEmpty())
        return;
    const LvSerialNumberTypeWrapper &kind = kinds[index];
    for (qsizetype i = 0; i < live.nodes().size(); ++i) {
        const auto &node = live.nodes()[i];
        if (node->getSerialTypeWrapper().type == kind.type)
            continue;
        // labelNodes() is read at the same index as nodes(), so both lists must keep the same
        // order; the label node tells whether the barcode default is needed.
        const bool barcode = std::dynamic_pointer_cast<MvBarcodeNode>(live.labelNodes()[i]) != nullptr;
        node->setSerialTypeWrapper(kind);
        // The old start value may not fit the new kind, so it is replaced together with the
        // wrapper.
        node->setSerial(barcode ? LabelConfig::serialCodeDefault(kind.type) : LabelConfig::serialDefault(kind.type));
    }
    live.apply(EditApplyMode::conditional);
}

QString SerialEdits::maxStr(const MvGeneralSerial *node)
{
    if (!node)
        return QString::number(kMaxSerial);
    return node->getSerialTypeWrapper().compute.valueToString(kMaxSerial);
}

void SerialEdits::editSerial(const Selection &selection, const QString &text)
{
    if (text.isEmpty())
        return;
    const QString upper = text.toUpper();
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        // Nodes are tested one by one, as a selection can mix kinds: "1f" becomes "1F", and a node
        // whose alphabet has only digits keeps its old value.
        if (node->getSerialTypeWrapper().compute.tryToValue(upper))
            node->setSerial(upper);
    }
    live.apply(EditApplyMode::live);
}

void SerialEdits::commitSerial(const Selection &selection, const QString &text)
{
    // The text is only checked for being empty; nothing is stored here, as editSerial does the
    // writing.
    if (!text.isEmpty())
        selection.alive().apply(EditApplyMode::conditional);
}

void SerialEdits::setInterval(const Selection &selection, FluentNumberBox::Value value, EditApplyMode mode)
{
    if (!value)
        return;
    const Selection live = selection.alive();
    // Limits the interval to 0 through 1000: 1500 becomes 1000 and -3 becomes 0.
    const int interval = std::clamp(int(*value), 0, kMaxInterval);
    for (const auto &node : live.nodes())
        node->setInterval(interval);
    live.apply(mode);
}

void SerialEdits::setPrefix(const Selection &selection, const QString &text, EditApplyMode mode)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->setPrefix(text);
    live.apply(mode);
}

void SerialEdits::setSuffix(const Selection &selection, const QString &text, EditApplyMode mode)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->setSuffix(text);
    live.apply(mode);
}
