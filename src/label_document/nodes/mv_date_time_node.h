// The editor's date/time node: reader, copy, panel access and a live redraw on the one-second clock.
#pragma once

#include "ostrel/lv_date_time_node.h"
#include "label_document/nodes/mv_general_date_time.h"
#include "label_document/read_timer_stream.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

// Named constructor arguments with the editor's defaults.
struct MvDateTimeNodeArgs {
    TextNodeStyle style = {};
    LabelNodeArgs node = {};
    DateTimeNodeArgs date = {.dateFormat = QStringLiteral("yyyy-MM-dd"), .timeFormat = QStringLiteral("HH:mm:ss")};
    // Empty: sized to a two-line sample date and time.
    std::optional<QSizeF> size = std::nullopt;
};

class MvDateTimeNode : public LvDateTimeNode, public MvGeneralDateTime {
public:
    MvDateTimeNode(const std::optional<QString> &label, const QPointF &offset, double fontSize, double textStyleHeight,
                   MvDateTimeNodeArgs args = {});
    ~MvDateTimeNode() override;

    // Throws JsonTypeError for a missing required key or a value of the wrong kind.
    static std::shared_ptr<MvDateTimeNode> fromJson(const nlohmann::ordered_json &json);
    // Milliseconds since the epoch as local time; JsonTypeError beyond the date-time range.
    static QDateTime dateTimeFromMillis(std::int64_t millis);
    // The same settings and date-time; the serial index is ignored.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context) override;
    // A clock tick: applied always; true when the node is shown and its date-time moved.
    bool realTimerListen(const NodeBuildContext &context, bool visible, const QVariant &tick);
    // Made at the first drawing on a label canvas, on that canvas's thread: a copy drawn for a print, on a
    // painter thread and without a canvas, never makes it (a QObject belongs to the thread that made it).
    ReadTimerStream &timerStream();
    const ReadTimerStream *timerStreamIfMade() const { return timerStream_.get(); }
    void dispose() override;

    std::optional<QString> getDateFormat() const override { return dateFormat(); }
    void setDateFormat(const std::optional<QString> &pattern) override { LvDateTimeNode::setDateFormat(pattern); }
    std::optional<QString> getTimeFormat() const override { return timeFormat(); }
    void setTimeFormat(const std::optional<QString> &pattern) override { LvDateTimeNode::setTimeFormat(pattern); }
    DateType getDateType() const override { return dateType; }
    void setDateType(DateType type) override { dateType = type; }
    std::array<int, 6> getOffsetTime() const override { return offsetTime; }
    void setOffsetTime(const std::array<int, 6> &offsets) override { offsetTime = offsets; }
    std::optional<QDateTime> getDateTime() const override { return dateTime(); }
    void setDateTime(const QDateTime &value) override { LvDateTimeNode::setDateTime(value); }
    QString timeText() const override { return text(); }

private:
    std::unique_ptr<ReadTimerStream> timerStream_;
};
