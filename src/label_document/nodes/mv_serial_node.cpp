/*
 * Reads, builds and copies serial-number nodes. Reading first settles a counting kind and a start
 * value, then hands both to the constructor, which the copy path uses as well. The constructor
 * passes the kind to the base class and then sets the wrapper configured for the editor. Changes
 * of kind or interval end with a recheck of the text angle offset.
 */
#include "label_document/nodes/mv_serial_node.h"

#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/label_config.h"
#include "label_document/nodes/mv_node_copy.h"
#include "label_document/nodes/mv_text_keys.h"

#include <nlohmann/json.hpp>

namespace mv_serial_node_detail {
bool readsAsNumber(const QString &text, int base)
{
    // The parsed value is dropped, only the flag counts. Parsing also fails outside the 64-bit
    // range, so a string of twenty nines does not read as a number in either base.
    bool ok = false;
    text.toLongLong(&ok, base);
    return ok;
}
} // namespace mv_serial_node_detail

MvSerialNode::MvSerialNode(const std::optional<QString> &label, const QPointF &offset, const QString &serial,
                           int serialIndex, double fontSize, double textStyleHeight, MvSerialNodeArgs args)
    : LvSerialNode(SerialNodeArgs{.interval = args.interval,
                                  .serial = serial,
                                  .prefix = args.prefix,
                                  .suffix = args.suffix,
                                  .serialIndex = serialIndex,
                                  .type = args.type},
                   MvTextKeys::sized(args.style, fontSize, textStyleHeight), args.size,
                   MvNodeHelpers::placed(args.node, label, offset))
{
    // An inherited member, so it can only be set here, once the bases are built.
    serialTypeWrapper = configuredWrapper(args.type);
}

LvSerialNumberTypeWrapper MvSerialNode::configuredWrapper(LvSerialNumberType type)
{
    for (const auto &wrapper : LabelConfig::serialTypeWrappers()) {
        if (wrapper.type == type)
            return wrapper;
    }
    // A kind missing from the configured list still gets a wrapper, built from the type alone.
    return LvSerialNumberTypeWrapper::forType(type);
}

MvSerialNode::RepairedSerial MvSerialNode::repairSerialType(const std::optional<QString> &storedType,
                                                           const QString &serial, const QString &fallback)
{
    using mv_serial_node_detail::readsAsNumber;
    // A stored kind that resolves is taken with the serial untouched; the digits are looked at
    // only without one.
    if (const auto type = LabelJsonUtil::readEnum<LvSerialNumberType>(storedType))
        return {*type, serial};
    // Decimal goes first because its digits are hexadecimal digits too: "12" stays radix_10, "1F"
    // becomes radix_16, and "XY" gives radix_10 with the fallback.
    if (readsAsNumber(serial, 10))
        return {LvSerialNumberType::radix_10, serial};
    if (readsAsNumber(serial, 16))
        return {LvSerialNumberType::radix_16, serial};
    return {LvSerialNumberType::radix_10, fallback};
}

std::shared_ptr<MvSerialNode> MvSerialNode::fromJson(const nlohmann::ordered_json &json)
{
    MvSerialNodeArgs args;
    args.style = MvTextKeys::readStyle(json, 20.0, false);
    args.node = MvNodeHelpers::readCommonArgs(json, true);
    args.size = LabelJsonUtil::readSize(json);
    args.interval = int(LabelJsonUtil::readInt(json, "interval").value_or(1));
    args.prefix = LabelJsonUtil::readText(json, "prefix");
    args.suffix = LabelJsonUtil::readText(json, "suffix");
    const qint64 serialIndex = LabelJsonUtil::required(LabelJsonUtil::readInt(json, "serial_index"), "serial_index");
    // Serves twice: as the start value when "serial" is absent, and as the fallback when neither
    // base can read it.
    const QString defaultSerial = LabelConfig::serialDefault(LvSerialNumberType::radix_10);
    const RepairedSerial repaired =
        repairSerialType(LabelJsonUtil::readText(json, "serial_type"),
                         LabelJsonUtil::readText(json, "serial").value_or(defaultSerial), defaultSerial);
    args.type = repaired.type;
    return std::make_shared<MvSerialNode>(args.node.label, args.node.offset.value_or(QPointF()), repaired.serial,
                                          int(serialIndex), args.style.fontSize, args.style.textStyleHeight, args);
}

std::shared_ptr<LabelCanvasNode> MvSerialNode::copy(const NodeCopyArgs &args) const
{
    MvSerialNodeArgs twin;
    twin.style = static_cast<const TextNodeStyle &>(*this);
    if (lvFontFamily) // the copy loads and locates its font on its own
        twin.style.lvFontFamily = std::make_shared<LvFontFamily>(*lvFontFamily);
    twin.node = MvNodeCopy::nodeArgs(*this, args, "new_serial");
    twin.interval = interval;
    twin.prefix = prefix();
    twin.suffix = suffix();
    // Taken from the wrapper, so a kind set through setSerialTypeWrapper carries over; the
    // constructor looks up the configured wrapper for it again.
    twin.type = serialTypeWrapper.type;
    twin.size = size;
    return std::make_shared<MvSerialNode>(twin.node.label, twin.node.offset.value_or(QPointF()), getSerial(),
                                          args.serialIndex.value_or(serialIndex()), fontSize, textStyleHeight, twin);
}

void MvSerialNode::setSerialTypeWrapper(const LvSerialNumberTypeWrapper &wrapper)
{
    serialTypeWrapper = wrapper;
    checkTextAngleOffset();
}

void MvSerialNode::setInterval(int value)
{
    // An unchanged interval skips the angle recheck, while setSerialTypeWrapper does it on each
    // call.
    if (value == interval)
        return;
    interval = value;
    checkTextAngleOffset();
}
