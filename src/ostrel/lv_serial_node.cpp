#include "ostrel/lv_serial_node.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LvSerialNode::LvSerialNode(const SerialNodeArgs &serial, const TextNodeStyle &style, std::optional<QSizeF> size,
                           const LabelNodeArgs &args)
    : LvTextNode(QString(), style, size, args), interval(serial.interval),
      serialTypeWrapper(LvSerialNumberTypeWrapper::forType(serial.type)), serial_(serial.serial), prefix_(serial.prefix),
      suffix_(serial.suffix), serialIndex_(serial.serialIndex)
{
}

// What the user sets (start value, prefix, suffix) widens the box to hold the whole text on one line: a
// counter broken after its prefix ("No." over "0000") reads as two values. The label-by-label count does not,
// so that printing never moves what stands beside it.
void LvSerialNode::setSerial(const QString &serial)
{
    if (serial == serial_)
        return;
    serial_ = serial;
    checkTextAngleOffset(true);
}

void LvSerialNode::setPrefix(const std::optional<QString> &prefix)
{
    if (prefix == prefix_)
        return;
    prefix_ = prefix;
    checkTextAngleOffset(true);
}

void LvSerialNode::setSuffix(const std::optional<QString> &suffix)
{
    if (suffix == suffix_)
        return;
    suffix_ = suffix;
    checkTextAngleOffset(true);
}

void LvSerialNode::setSerialIndex(int index)
{
    if (index == serialIndex_)
        return;
    serialIndex_ = index;
    checkTextAngleOffset();
}

LvSerialNumberCompute::Increase LvSerialNode::counter() const
{
    const std::int64_t step = std::int64_t(interval) * serialIndex_; // two ints never overflow 64 bits
    return serialTypeWrapper.compute.increase(serial_, step, int(serial_.size()));
}

QString LvSerialNode::serialIndexText() const
{
    return counter().text;
}

QString LvSerialNode::text() const
{
    return prefix_.value_or(QString()) + serialIndexText() + suffix_.value_or(QString());
}

QString LvSerialNode::prepareError() const
{
    const auto result = counter();
    if (!result.ok())
        return QStringLiteral("serial number node %1: %2").arg(key, result.error);
    return LvTextNode::prepareError();
}

nlohmann::ordered_json LvSerialNode::toJson() const
{
    nlohmann::ordered_json json = LvTextNode::toJson();
    json["interval"] = interval;
    json["prefix"] = LabelJsonUtil::textOrNull(prefix_);
    json["suffix"] = LabelJsonUtil::textOrNull(suffix_);
    json["serial_index"] = serialIndex_;
    json["serial_type"] = enumName(serialTypeWrapper.type).toStdString();
    return json;
}
