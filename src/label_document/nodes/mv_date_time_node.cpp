/*
 * Builds a date/time node from a JSON record, copies it, and redraws it as the clock ticks.
 * Drawing takes one of two paths: straight to the base class, or through a lazily made
 * ReadTimerStream that calls back into this node for both the painting and the ticks. The stream
 * pointer is the state build, timerStream and dispose share. Reading a record and
 * dateTimeFromMillis keep to the same limit of milliseconds either side of the epoch.
 */
#include "label_document/nodes/mv_date_time_node.h"

#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/nodes/mv_node_copy.h"
#include "label_document/nodes/mv_text_keys.h"

#include <nlohmann/json.hpp>

namespace mv_date_time_node_detail {
// The farthest a date-time may lie from the epoch, either way.
constexpr std::int64_t kMaxEpochMillis = 8'640'000'000'000'000;

// "date_time": an integer of milliseconds since the epoch, read as local time; anything else is the
// current time.
QDateTime readDateTime(const nlohmann::ordered_json &json)
{
    const auto it = json.find("date_time");
    // Text, null and fractional numbers all take this branch, so such a value gives the current
    // time and not an error.
    if (it == json.end() || !it->is_number_integer())
        return QDateTime::currentDateTime();
    // An unsigned value must be checked before the signed read below: 18446744073709551615 would
    // turn into -1 there and pass the range check as one millisecond before the epoch.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(kMaxEpochMillis))
        throw JsonTypeError("\"date_time\": " + it->dump() + " lies beyond the date-time range");
    return MvDateTimeNode::dateTimeFromMillis(it->get<std::int64_t>());
}
} // namespace mv_date_time_node_detail

MvDateTimeNode::MvDateTimeNode(const std::optional<QString> &label, const QPointF &offset, double fontSize,
                               double textStyleHeight, MvDateTimeNodeArgs args)
    : LvDateTimeNode(args.date, MvTextKeys::sized(args.style, fontSize, textStyleHeight), args.size,
                     MvNodeHelpers::placed(args.node, label, offset))
{
}

MvDateTimeNode::~MvDateTimeNode() = default;

ReadTimerStream &MvDateTimeNode::timerStream()
{
    // Both callbacks capture this, which holds because the node owns the stream. The drawing
    // callback names the base class's build explicitly; the override would hand the drawing back
    // to the stream and never end.
    if (!timerStream_)
        timerStream_ = std::make_unique<ReadTimerStream>(
            [this](QPainter &painter, const QSizeF &box, const NodeBuildContext &context) {
                LvDateTimeNode::build(painter, box, context);
            },
            [this](const NodeBuildContext &context, bool visible, const QVariant &tick) {
                return realTimerListen(context, visible, tick);
            },
            ReadTimerStream::nodeMounted(*this));
    return *timerStream_;
}

std::shared_ptr<MvDateTimeNode> MvDateTimeNode::fromJson(const nlohmann::ordered_json &json)
{
    MvDateTimeNodeArgs args;
    args.style = MvTextKeys::readStyle(json, 10.0, true);
    args.node = MvNodeHelpers::readCommonArgs(json);
    args.size = LabelJsonUtil::readSize(json);
    args.date.dateFormat = LabelJsonUtil::readText(json, "date_format");
    args.date.timeFormat = LabelJsonUtil::readText(json, "time_format");
    args.date.dateType =
        LabelJsonUtil::readEnum<DateType>(LabelJsonUtil::readText(json, "date_type")).value_or(DateType::regular);
    args.date.offsetTime = MvTextKeys::readOffsetTime(json);
    args.date.time = mv_date_time_node_detail::readDateTime(json);
    const auto label = args.node.label;
    const QPointF offset = args.node.offset.value_or(QPointF());
    return std::make_shared<MvDateTimeNode>(label, offset, args.style.fontSize, args.style.textStyleHeight, args);
}

QDateTime MvDateTimeNode::dateTimeFromMillis(std::int64_t millis)
{
    using mv_date_time_node_detail::kMaxEpochMillis;
    // Both ends are inclusive: 8640000000000000 ms, which is 100,000,000 days, is still accepted,
    // and one more throws.
    if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis)
        throw JsonTypeError("\"date_time\": " + std::to_string(millis) + " lies beyond the date-time range");
    return QDateTime::fromMSecsSinceEpoch(millis);
}

std::shared_ptr<LabelCanvasNode> MvDateTimeNode::copy(const NodeCopyArgs &args) const
{
    MvDateTimeNodeArgs twin;
    twin.style = static_cast<const TextNodeStyle &>(*this);
    if (lvFontFamily) // the copy loads and locates its font on its own
        twin.style.lvFontFamily = std::make_shared<LvFontFamily>(*lvFontFamily);
    twin.node = MvNodeCopy::nodeArgs(*this, args, "new_time");
    // Filled by position, so the order must follow the fields of DateTimeNodeArgs. The copy starts
    // from this node's current date-time, not from a fresh clock reading.
    twin.date = {dateType, offsetTime, dateFormat(), timeFormat(), dateTime()};
    twin.size = size;
    return std::make_shared<MvDateTimeNode>(twin.node.label, twin.node.offset.value_or(QPointF()), fontSize,
                                            textStyleHeight, twin);
}

void MvDateTimeNode::build(QPainter &painter, const QSizeF &box, const NodeBuildContext &context)
{
    // Once the stream exists, later drawings go through it even when their context has no label
    // scope.
    if (!timerStream_ && !context.labelScope) {
        LvDateTimeNode::build(painter, box, context);
        return;
    }
    timerStream().build(painter, box, context);
}

bool MvDateTimeNode::realTimerListen(const NodeBuildContext &context, bool visible, const QVariant &tick)
{
    Q_UNUSED(context);
    if (tick.typeId() != QMetaType::QDateTime)
        return false;
    // Taken before the tick is applied, as the comparison below needs the old value. A hidden node
    // whose time goes from 10:00:00 to 10:00:01 keeps the new time yet returns false.
    const QDateTime before = dateTime();
    onReadTimerUpdate(tick.toDateTime());
    return visible && dateTime() != before;
}

void MvDateTimeNode::dispose()
{
    // The stream goes first because its callbacks use the base class. The pointer is tested
    // directly, since timerStream() would make a stream just to dispose of it.
    if (timerStream_)
        timerStream_->dispose();
    LvDateTimeNode::dispose();
}
