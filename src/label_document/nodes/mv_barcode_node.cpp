/*
 * Reads barcode and QR code nodes from stored records, copies them, and keeps those that show a
 * time up to date while they are drawn. Both fromJson and copy fill a MvBarcodeNodeArgs and end in
 * the same constructor. Painting goes straight to BarcodeNode until a label scope is present; from
 * then on it runs through a timer stream, whose ticks come back to realTimerListen. The stream
 * belongs to the node and is disposed before the base class.
 */
#include "label_document/nodes/mv_barcode_node.h"

#include "canvas/canvas_pictures.h"
#include "canvas/infinite_canvas_controller.h"
#include "canvas/node_desktop_drag_decoration.h"
#include "ostrel/label_json_util.h"
#include "ostrel/label_utils.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_node_copy.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_text_keys.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace mv_barcode_node_detail {

// Gives the fallback both when the key has no text and when the text names no value of the enum.
template <typename E>
E enumOr(const Json &json, const char *key, E fallback)
{
    return LabelJsonUtil::readEnum<E>(LabelJsonUtil::readText(json, key)).value_or(fallback);
}

// Content source and date-time: as stored in current records; derived from the content in records of
// format 2 and older, which had neither.
void readContentSource(const Json &json, BarcodeNodeArgs &barcode, const std::optional<QString> &datePattern,
                       const std::optional<QString> &timePattern)
{
    // A record without a version is treated as a current one, so its stored content type is used
    // and nothing is derived.
    const auto version = LabelJsonUtil::readVersion(json);
    if (!version || *version > MvBarcodeNode::kLastDerivedVersion) {
        barcode.contentType = enumOr(json, "content_type", NodeContentType::string);
        const auto millis = LabelJsonUtil::readInt(json, "date_time");
        barcode.dateTime = millis ? std::optional(MvDateTimeNode::dateTimeFromMillis(*millis)) : std::nullopt;
        return;
    }
    barcode.dateTime = std::nullopt;
    // The serial flag wins over a date: the content of such a record is not parsed, even if it
    // would fit the date pattern.
    if (LabelJsonUtil::readBool(json, "is_enable_serial").value_or(false)) {
        barcode.contentType = NodeContentType::number;
        return;
    }
    // Only this path insists on a content, because the type is worked out from it; elsewhere a
    // missing content reads as empty text.
    const auto content = LabelJsonUtil::readText(json, "content");
    if (!content)
        throw JsonTypeError("\"content\": expected a text, found nothing");
    // Content that fits the composed date and time pattern becomes a time; content that does not,
    // such as "ABC-1" under a purely numeric date pattern, stays a plain string.
    barcode.dateTime = LabelUtils::dateFormatParse(*content, LabelUtils::dateFormatCompose(datePattern, timePattern));
    barcode.contentType = barcode.dateTime ? NodeContentType::time : NodeContentType::string;
}

} // namespace mv_barcode_node_detail

MvBarcodeNode::MvBarcodeNode(NodeCode code, const QString &content, const std::optional<QString> &key,
                             const std::optional<QString> &label, const LvBarcodeType &lvType, double fontHeight,
                             const QPointF &offset, int serialIndex, const QSizeF &size, MvBarcodeNodeArgs args)
    : BarcodeNode(code, content, lvType, fontHeight, serialIndex, size, args.barcode,
                  [&] {
                      // The separate parameters replace whatever key, label and offset args.node
                      // carried. Since args is taken by value, the caller's copy is not touched.
                      args.node.key = key;
                      args.node.label = label;
                      args.node.offset = offset;
                      return args.node;
                  }())
{
    serialTypeWrapper = MvSerialNode::configuredWrapper(args.barcode.serialType);
}

MvBarcodeNode::~MvBarcodeNode() = default;

// Creates the stream on first use. Its callbacks hold a bare this, which works because the node
// owns the stream.
ReadTimerStream &MvBarcodeNode::timerStream()
{
    if (!timerStream_)
        timerStream_ = std::make_unique<ReadTimerStream>(
            [this](QPainter &painter, const QSizeF &box, const NodeBuildContext &context) {
                // The base version is named explicitly: a plain build call would come back to the
                // stream and never end.
                BarcodeNode::build(painter, box, context);
            },
            [this](const NodeBuildContext &context, bool visible, const QVariant &tick) {
                return realTimerListen(context, visible, tick);
            },
            ReadTimerStream::nodeMounted(*this));
    return *timerStream_;
}

std::shared_ptr<MvBarcodeNode> MvBarcodeNode::fromJson(const Json &json)
{
    using mv_barcode_node_detail::enumOr;
    MvBarcodeNodeArgs args;
    args.node = MvNodeHelpers::readCommonArgs(json, true);
    args.node.refkey = LabelJsonUtil::readText(json, "refkey");
    args.node.variable = LabelJsonUtil::readText(json, "variable");
    args.node.varValue = LabelJsonUtil::readText(json, "var_value");
    args.barcode.ratioBox = LabelJsonUtil::required(LabelJsonUtil::readBool(json, "ratio_box"), "ratio_box");
    const QSizeF size = LabelJsonUtil::readSize(json);
    // Any code other than qrcode, a missing or unknown one included, becomes a barcode.
    const NodeCode code =
        enumOr(json, "code", NodeCode::barcode) == NodeCode::qrcode ? NodeCode::qrcode : NodeCode::barcode;

    BarcodeNodeArgs &barcode = args.barcode;
    if (const auto family = LabelJsonUtil::readLvFontFamily(json))
        barcode.fontFamily = *family;
    const Json *lvTypeJson = LabelJsonUtil::readMap(json, "lv_type");
    const LvBarcodeType lvType = LvBarcodeType::fromJson(lvTypeJson ? *lvTypeJson : Json::object());
    barcode.textPosition = enumOr(json, "text_position", LvBarcodeTextPosition::bottom);
    barcode.textAlign = enumOr(json, "text_align", LvBarcodeTextAlign::center);
    barcode.dateType = enumOr(json, "date_type", DateType::regular);
    // Kept as optionals because readContentSource tells a missing pattern from an empty one when
    // it passes them on, whereas the node's own fields store a missing pattern as an empty string.
    const auto datePattern = LabelJsonUtil::readText(json, "date_format");
    const auto timePattern = LabelJsonUtil::readText(json, "time_format");
    barcode.dateFormat = datePattern.value_or(QString());
    barcode.timeFormat = timePattern.value_or(QString());
    barcode.backgroundColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFFFFFFFF), "background_color");
    barcode.offsetTime = MvTextKeys::readOffsetTime(json);
    barcode.interval = int(LabelJsonUtil::readInt(json, "interval").value_or(1));
    barcode.prefix = LabelJsonUtil::readText(json, "prefix");
    barcode.suffix = LabelJsonUtil::readText(json, "suffix");
    barcode.textBold = LabelJsonUtil::readBool(json, "text_bold").value_or(false);
    barcode.textDecoration = LabelJsonUtil::readDecoration(json, "text_decoration");
    mv_barcode_node_detail::readContentSource(json, barcode, datePattern, timePattern);
    // The serial type and its text are settled together, and both fields below come from this one
    // result so that they keep matching. A missing serial text starts from kDefaultSerial.
    const auto repaired = MvSerialNode::repairSerialType(
        LabelJsonUtil::readText(json, "serial_type"),
        LabelJsonUtil::readText(json, "serial").value_or(QString::fromLatin1(kDefaultSerial)),
        QString::fromLatin1(kDefaultSerial));
    barcode.serial = repaired.serial;
    barcode.serialType = repaired.type;

    const double fontHeight = LabelJsonUtil::readReal(json, "font_height").value_or(15.0);
    const int serialIndex = int(LabelJsonUtil::readInt(json, "serial_index").value_or(0));
    return std::make_shared<MvBarcodeNode>(code, LabelJsonUtil::readText(json, "content").value_or(QString()),
                                           args.node.key, args.node.label, lvType, fontHeight,
                                           args.node.offset.value_or(QPointF()), serialIndex, size, args);
}

// Carries the live state over field by field. A new field in BarcodeNodeArgs has to be added here
// as well, or copies fall back to its default.
std::shared_ptr<LabelCanvasNode> MvBarcodeNode::copy(const NodeCopyArgs &args) const
{
    MvBarcodeNodeArgs twin;
    twin.node = MvNodeCopy::nodeArgs(*this, args, code() == NodeCode::qrcode ? "new_qrcode" : "new_barcode");
    BarcodeNodeArgs &barcode = twin.barcode;
    barcode.fontFamily = fontFamily;
    barcode.dateFormat = dateFormat;
    barcode.timeFormat = timeFormat;
    barcode.dateType = dateType;
    barcode.offsetTime = offsetTime;
    barcode.textPosition = textPosition;
    barcode.textAlign = textAlign;
    barcode.textBold = textBold;
    barcode.textDecoration = textDecoration;
    barcode.backgroundColor = backgroundColor;
    barcode.interval = interval;
    barcode.prefix = prefix;
    barcode.suffix = suffix;
    // Taken through the getter, and the type below from the wrapper, so the copy starts from the
    // node's present serial state rather than from what was once read.
    barcode.serial = getSerial();
    barcode.dateTime = dateTime;
    barcode.contentType = contentType;
    barcode.serialType = serialTypeWrapper.type;
    // The raw setting is copied, not the answer of ratioBox(), which minBundleSize consults.
    barcode.ratioBox = ratioBoxSetting;
    return std::make_shared<MvBarcodeNode>(code(), content, twin.node.key, twin.node.label, lvType, fontHeight,
                                           twin.node.offset.value_or(QPointF()),
                                           args.serialIndex.value_or(serialIndex), bundleSize(), twin);
}

// With a fixed ratio the longer side gets kMinSide and the shorter one follows the shape. A 200 x
// 50 node has ratio 4 and a minimum of kMinSide x kMinSide / 4; a 50 x 200 node has ratio 0.25 and
// gets kMinSide / 4 x kMinSide. A square gets kMinSide both ways.
QSizeF MvBarcodeNode::minBundleSize() const
{
    if (!ratioBox())
        return {kMinSide, kMinSide};
    const QSizeF shape = size.value_or(QSizeF(kDefaultWidth, kDefaultHeight));
    // A shape with a zero side has no usable ratio, and the division below needs a height above
    // zero.
    if (shape.isEmpty())
        return {kMinSide, kMinSide};
    const double ratio = shape.width() / shape.height();
    return shape.width() > shape.height() ? QSizeF(kMinSide, kMinSide / ratio) : QSizeF(kMinSide * ratio, kMinSide);
}

std::shared_ptr<NodeButtonDecoration> MvBarcodeNode::buttonDecoration() const
{
    if (!isLinkVariable())
        return nullptr;
    NodeDesktopDragDecoration::Args args;
    // Captures nothing of the node, so the decoration can be used independently of the node's
    // lifetime.
    args.builderBackground = [](QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller,
                                bool selected, double, double) {
        if (selected)
            CanvasPictures::tile(painter, QRectF(QPointF(0, 0), box),
                                 CanvasPictures::image(QStringLiteral("bg_variable_selection")), controller.getScale());
    };
    return std::make_shared<NodeDesktopDragDecoration>(args);
}

void MvBarcodeNode::build(QPainter &painter, const QSizeF &box, const NodeBuildContext &context)
{
    // A node drawn outside a label scope needs no stream and does not create one. Once a stream
    // exists, it handles every later build, with or without a scope.
    if (!timerStream_ && !context.labelScope) {
        BarcodeNode::build(painter, box, context);
        return;
    }
    timerStream().build(painter, box, context);
}

// Applies a tick to the node and answers true only if the node is visible and its dateTime really
// changed.
bool MvBarcodeNode::realTimerListen(const NodeBuildContext &context, bool visible, const QVariant &tick)
{
    Q_UNUSED(context);
    if (tick.typeId() != QMetaType::QDateTime)
        return false;
    // Copied before the update, which may change dateTime in place.
    const std::optional<QDateTime> before = dateTime;
    // Runs for invisible nodes too; visibility affects only the answer, not whether the tick is
    // applied.
    onReadTimerUpdate(tick.toDateTime());
    return visible && dateTime != before;
}

void MvBarcodeNode::dispose()
{
    // Tests the pointer instead of calling timerStream(), which would create a stream only to
    // dispose of it. The stream goes first because its callbacks use the base class.
    if (timerStream_)
        timerStream_->dispose();
    BarcodeNode::dispose();
}

// Turns the empty string that fromJson stores for a missing pattern back into no value.
std::optional<QString> MvBarcodeNode::getDateFormat() const
{
    return dateFormat.isEmpty() ? std::nullopt : std::optional(dateFormat);
}

std::optional<QString> MvBarcodeNode::getTimeFormat() const
{
    return timeFormat.isEmpty() ? std::nullopt : std::optional(timeFormat);
}
