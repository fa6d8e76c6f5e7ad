// The editor's barcode and QR-code node: reader with the conversion of old records, copy, minimum size,
// live redraw of time codes, variable background and panel access.
#pragma once

#include "ostrel/barcode_node.h"
#include "label_document/nodes/mv_general_date_time.h"
#include "label_document/nodes/mv_general_serial.h"
#include "label_document/read_timer_stream.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

// Named constructor arguments; the node model's defaults are the editor's.
struct MvBarcodeNodeArgs {
    BarcodeNodeArgs barcode = {};
    LabelNodeArgs node = {};
};

class MvBarcodeNode : public BarcodeNode, public MvGeneralSerial, public MvGeneralDateTime {
public:
    // The serial start value a record falls back to.
    static constexpr const char *kDefaultSerial = "12345678";
    // Records of this format version and older carry neither content type nor date-time.
    static constexpr int kLastDerivedVersion = 2;
    // The longer side of the smallest node.
    static constexpr double kMinSide = 9;

    // code is NodeCode::barcode or NodeCode::qrcode.
    MvBarcodeNode(NodeCode code, const QString &content, const std::optional<QString> &key,
                  const std::optional<QString> &label, const LvBarcodeType &lvType, double fontHeight,
                  const QPointF &offset, int serialIndex, const QSizeF &size, MvBarcodeNodeArgs args = {});
    ~MvBarcodeNode() override;

    // Throws JsonTypeError for a missing required key or a value of the wrong kind.
    static std::shared_ptr<MvBarcodeNode> fromJson(const nlohmann::ordered_json &json);
    // Every setting, the date-time included; a given serial index replaces the source's.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // 9 x 9 without keep-ratio; otherwise the longer side 9 and the other in the node's proportion.
    QSizeF minBundleSize() const override;
    // Bound nodes show the variable pattern behind them while selected; others take the canvas default.
    std::shared_ptr<NodeButtonDecoration> buttonDecoration() const override;

    void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context) override;
    // A clock tick: applied always; true when the node is shown and its date-time moved.
    bool realTimerListen(const NodeBuildContext &context, bool visible, const QVariant &tick);
    // Made at the first drawing on a label canvas, on that canvas's thread: a copy drawn for a print, on a
    // painter thread and without a canvas, never makes it (a QObject belongs to the thread that made it).
    ReadTimerStream &timerStream();
    const ReadTimerStream *timerStreamIfMade() const { return timerStream_.get(); }
    void dispose() override;

    QString getSerial() const override { return serial_.value_or(QString()); }
    void setSerial(const QString &value) override
    {
        if (value != serial_)
            markChanged();
        serial_ = value;
    }
    LvSerialNumberTypeWrapper getSerialTypeWrapper() const override { return serialTypeWrapper; }
    void setSerialTypeWrapper(const LvSerialNumberTypeWrapper &wrapper) override { serialTypeWrapper = wrapper; }
    int getInterval() const override { return interval; }
    void setInterval(int value) override { interval = value; }
    std::optional<QString> getPrefix() const override { return prefix; }
    void setPrefix(const std::optional<QString> &value) override { prefix = value; }
    std::optional<QString> getSuffix() const override { return suffix; }
    void setSuffix(const std::optional<QString> &value) override { suffix = value; }

    // The node model keeps patterns as texts: an empty one is no pattern.
    std::optional<QString> getDateFormat() const override;
    void setDateFormat(const std::optional<QString> &pattern) override { dateFormat = pattern.value_or(QString()); }
    std::optional<QString> getTimeFormat() const override;
    void setTimeFormat(const std::optional<QString> &pattern) override { timeFormat = pattern.value_or(QString()); }
    DateType getDateType() const override { return dateType; }
    void setDateType(DateType type) override { dateType = type; }
    std::array<int, 6> getOffsetTime() const override { return offsetTime; }
    void setOffsetTime(const std::array<int, 6> &offsets) override { offsetTime = offsets; }
    std::optional<QDateTime> getDateTime() const override { return dateTime; }
    void setDateTime(const QDateTime &value) override { dateTime = value; }
    // "" without a date-time or when it cannot be formatted.
    QString timeText() const override { return dateTimeFormat().value_or(QString()); }

private:
    std::unique_ptr<ReadTimerStream> timerStream_;
};
