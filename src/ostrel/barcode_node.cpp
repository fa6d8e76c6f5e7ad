/*
 * Turns a node's content source (fixed text or a linked variable, a serial number, or a date and
 * time) into a bar code or QR code and paints it. init compares the current drawn keys with those
 * of the last drawing and calls regenerate when they differ or needsRegenerate is set. regenerate
 * asks the encoder for bars and texts, wraps them in a vector picture and keeps that in an
 * ImageNode, which paint delegates to. A failed encoding leaves no ImageNode but an error text, so
 * paint shows the error label and refusal can answer without encoding again. Setters and the timer
 * change fields alone; the symbol follows at the next init.
 */
#include "ostrel/barcode_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_date_time_node.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace barcode_node_detail {

// Null stands for no time at all, which keeps it apart from 0, the valid time of the epoch itself.
Json millis(const std::optional<QDateTime> &dateTime)
{
    return dateTime ? Json(dateTime->toMSecsSinceEpoch()) : Json(nullptr);
}

// The drawing as a vector picture: bars as rectangles, texts in the family at size F. The first text
// piece carries the bold weight and the decoration.
ImageNode::VectorPicture drawingPicture(std::vector<BarcodeElement> elements, const QColor &color,
                                        const QString &family, double F, bool bold, NodeTextDecoration decoration)
{
    // The closure owns its copies of the elements, the family and the numbers, because the picture
    // is painted long after regenerate has returned. The colour is rebuilt from red, green and
    // blue so that its alpha is dropped and the ink is opaque.
    return [elements = std::move(elements), opaque = QColor(color.red(), color.green(), color.blue()), family, F,
            bold, decoration](QPainter &painter) {
        painter.save();
        // Bars snap to whole pixels: anti-aliased edges of touching modules would leave light seams
        // between them, and a thermal printer prints every pixel black or white anyway.
        painter.setRenderHint(QPainter::Antialiasing, false);
        constexpr int kReferencePixelSize = 100;
        bool first = true;
        for (const auto &element : elements) {
            if (const auto *bar = std::get_if<BarcodeBar>(&element)) {
                // Light bars are skipped, so whatever the background painted there shows through.
                if (bar->dark)
                    painter.fillRect(QRectF(bar->left, bar->top, bar->width, bar->height), opaque);
                continue;
            }
            const auto &text = std::get<BarcodeText>(element);
            QFont font(family);
            font.setPixelSize(kReferencePixelSize);
            // Bars leave the loop body earlier, so the flag still marks the first text piece when
            // bars come before it.
            if (first) {
                font.setBold(bold);
                font.setUnderline(decoration == NodeTextDecoration::underline);
                font.setStrikeOut(decoration == NodeTextDecoration::through);
            }
            first = false;
            const double scale = F / kReferencePixelSize;
            // Shaped once, for its width and its drawing, laid out as the painter lays out a text from a point:
            // on one line, its baseline at the point.
            QTextLayout caption(text.text, font);
            QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
            option.setTextDirection(painter.layoutDirection());
            caption.setTextOption(option);
            caption.beginLayout();
            const QTextLine line = caption.createLine();
            caption.endLayout();
            const double advance = line.horizontalAdvance() * scale;
            // Centred unless the element says otherwise. For a text box with left 10 and width 100
            // and an advance of 40, x is 10 + 50 - 20 = 40 when centred, 10 at the left and 10 +
            // 100 - 40 = 70 at the right.
            double x = text.left + text.width / 2 - advance / 2;
            if (text.align == BarcodeTextAnchor::left)
                x = text.left;
            else if (text.align == BarcodeTextAnchor::right)
                x = text.left + text.width - advance;
            // The inner save keeps the move, the scale and the smoothing to this one text; without
            // it the next bar would be scaled and smoothed as well.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // Puts the origin on the baseline, three quarters down the text box: top 60 and height
            // 20 give 75.
            painter.translate(x, text.top + 0.75 * text.height);
            painter.scale(scale, scale);
            painter.setPen(opaque);
            // A layout is drawn from its top edge, so it is lifted by the ascent to bring its
            // baseline onto the origin.
            caption.draw(&painter, QPointF(0, -line.ascent()));
            painter.restore();
        }
        painter.restore();
    };
}

} // namespace barcode_node_detail

using barcode_node_detail::drawingPicture;

// The parameters content and lvType hide the members of the same names and are moved from in the
// initializer list, so the constructor's body must not read them.
BarcodeNode::BarcodeNode(NodeCode code, QString content, LvBarcodeType lvType, double fontHeight, int serialIndex,
                         std::optional<QSizeF> size, const BarcodeNodeArgs &barcode, const LabelNodeArgs &args)
    : LabelCanvasNode(code, size, args), content(std::move(content)), fontHeight(fontHeight),
      fontFamily(barcode.fontFamily), dateFormat(barcode.dateFormat), timeFormat(barcode.timeFormat),
      dateType(barcode.dateType), offsetTime(barcode.offsetTime), lvType(std::move(lvType)),
      textPosition(barcode.textPosition), textAlign(barcode.textAlign), textBold(barcode.textBold),
      textDecoration(barcode.textDecoration), backgroundColor(barcode.backgroundColor), interval(barcode.interval),
      prefix(barcode.prefix), suffix(barcode.suffix), serialIndex(serialIndex), dateTime(barcode.dateTime),
      contentType(barcode.contentType), serialTypeWrapper(LvSerialNumberTypeWrapper::forType(barcode.serialType))
{
    // These two are inherited members, which an initializer list of this class cannot name, so
    // they are assigned here.
    serial_ = barcode.serial;
    ratioBoxSetting = barcode.ratioBox;
}

// The node's own size when it has one, else the default box of 200 by 80.
QSizeF BarcodeNode::bundleSize() const
{
    return size ? *size : QSizeF(kDefaultWidth, kDefaultHeight);
}

// Advances the start text by interval times index and passes the start's length as the width. The
// product is made in 64 bits: an interval of 100000 at index 30000 is 3000000000, more than a
// 32-bit int holds. Without a serial the start is empty and the width is 0.
QString BarcodeNode::serialIndexText() const
{
    const QString start = serial_.value_or(QString());
    const auto result =
        serialTypeWrapper.compute.increase(start, std::int64_t(interval) * serialIndex, int(start.size()));
    return result.text;
}

// A missing prefix or suffix adds nothing, so the bare number remains.
QString BarcodeNode::getSerialContent() const
{
    return prefix.value_or(QString()) + serialIndexText() + suffix.value_or(QString());
}

QString BarcodeNode::dateFormatCompose() const
{
    // An empty pattern means that part is not shown, not a part of no characters after a space.
    const auto shown = [](const QString &pattern) { return pattern.isEmpty() ? std::nullopt : std::optional(pattern); };
    return LabelUtils::dateFormatCompose(shown(dateFormat), shown(timeFormat));
}

std::optional<QString> BarcodeNode::dateTimeFormat() const
{
    if (!dateTime)
        return std::nullopt;
    return LabelUtils::dateTimeFormat(dateFormatCompose(), *dateTime);
}

// A time node without a dateTime yields an empty text and leaves it to the encoder to accept or
// refuse that. Text content is the variable's value when the node is linked, and falls back to
// content while the variable has none.
QString BarcodeNode::contentToEncode() const
{
    switch (contentType) {
    case NodeContentType::number:
        return getSerialContent();
    case NodeContentType::time:
        return dateTimeFormat().value_or(QString());
    case NodeContentType::string:
        break;
    }
    if (isLinkVariable())
        return varValue().value_or(content);
    return content;
}

// While the drawing is current its stored outcome answers. Otherwise the content of this moment is
// checked with a fresh encoder, and the stored drawing, error and flag stay as they are. When the
// current drawing failed for a reason other than a refusal, the answer is empty.
QString BarcodeNode::refusal() const
{
    // The encoder's check throws exactly what its encoding throws, which the drawing kept.
    if (!shouldRepaint())
        return refused_ ? lastError_ : QString();
    try {
        lvType.getBarcode(textAlign, textPosition)->check(contentToEncode());
        return {};
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// True before the first drawing, after needsRegenerate was raised, or when one key differs. The
// size is not a key; the end of a resize raises needsRegenerate instead.
bool BarcodeNode::shouldRepaint(const DrawnKeys &now) const
{
    // The drawn keys are one list, DrawnKeys': a key compared but not kept could not be told apart.
    return needsRegenerate || !lastDrawn_ || !(*lastDrawn_ == now);
}

void BarcodeNode::regenerate()
{
    const double w = size ? size->width() : kDefaultWidth;
    // A QR code is laid out on a square whose side is the width, whatever height the size gives.
    const double h = code() == NodeCode::qrcode ? w : (size ? size->height() : kDefaultHeight);
    // After an odd number of quarter turns the symbol is encoded for swapped sides: a 200 by 80
    // node gives the encoder W = 80 and H = 200. The node made below keeps the unturned size,
    // while its picture has W by H as its natural size.
    const bool turned = quarterTurns && (*quarterTurns % 2 != 0);
    const double W = turned ? h : w;
    const double H = turned ? w : h;
    try {
        const auto encoder = lvType.getBarcode(textAlign, textPosition);
        const QString family = fontFamily ? LvFontFamily::qtFamily(fontFamily->fontFamily)
                                          : LvFontFamily::qtFamily(QString::fromLatin1(kDefaultFamily));
        constexpr double kPaddingRatio = 0.05;
        const bool textShown = textPosition != LvBarcodeTextPosition::none;
        // The last argument is the padding, 5 percent of the height: 4 for a height of 80. The
        // content is composed here, so the symbol reflects the fields as they stand at this call.
        const auto elements = encoder->makeBytes(contentToEncode(), W, H, textShown, fontHeight, kPaddingRatio * H);
        ImageNodeArgs image;
        image.imageType = NodeImageType::svg;
        image.fill = ImageFill::full;
        image.backgroundColor = backgroundColor;
        LabelNodeArgs args;
        args.offset = offset();
        args.color = color();
        args.clipBehavior = clipBehavior;
        args.allowMove = allowMove;
        args.allowResize = allowResize;
        auto symbol = std::make_shared<ImageNode>(image, QSizeF(w, h), args);
        // The svg type above matters: ImageNode paints a vector picture directly for the SVG
        // types. Its size is already given, so setPicture does not derive one.
        symbol->setPicture(drawingPicture(elements, color(), family, fontHeight, textBold, textDecoration),
                           QSizeF(W, H));
        // Replaced after the encoding and the picture have succeeded, together with the error
        // state, so that image and error never describe different outcomes.
        symbolImage_ = std::move(symbol);
        lastError_.clear();
        refused_ = false;
    } catch (const std::exception &error) {
        // The old symbol is dropped, since showing it would present a code for content that is no
        // longer the node's.
        symbolImage_.reset();
        lastError_ = QString::fromUtf8(error.what());
        // A BarcodeException means the content was refused; another exception, such as
        // std::bad_alloc, still fails the drawing but leaves this false, so refusal does not blame
        // the content.
        refused_ = dynamic_cast<const BarcodeException *>(&error) != nullptr;
        qDebug().noquote() << "barcode" << key << "cannot be drawn:" << lastError_;
    }
}

QFuture<void> BarcodeNode::init()
{
    // A font that has just been loaded changes the look of the text but no drawn key, hence the
    // explicit flag. Without a controller or with a font already loaded this step is passed over.
    if (fontFamily && !fontFamily->isLoad() && controller()) {
        if (fontFamily->loadFontPath(fontDirectory())) {
            needsRegenerate = true;
            notifyListeners();
        }
    }
    // Drawing the symbol changes nothing the JSON holds: what it is compared against is what it is kept as.
    DrawnKeys now = drawnKeys();
    if (shouldRepaint(now))
        regenerate();
    // Cleared after a failed drawing too, and the keys are kept as well: refused content is not
    // encoded again at each init until something changes.
    needsRegenerate = false;
    lastDrawn_ = std::move(now);
    return QtFuture::makeReadyFuture();
}

void BarcodeNode::paintErrorLabel(QPainter &painter, const QSizeF &box) const
{
    constexpr double kTextSize = 10;
    constexpr double kMargin = 10;
    const QString message = osTr(QStringLiteral("barcode_error"));
    QFont font;
    font.setPixelSize(int(kTextSize));
    const QFontMetricsF metrics(font);
    // The text keeps 10 units free on each side; a box narrower than 20 gives a width of 0 instead
    // of a negative one.
    const double textWidth = std::max(0.0, box.width() - 2 * kMargin);
    const QString shown = metrics.elidedText(message, Qt::ElideRight, textWidth);
    const double t = metrics.height();
    const double cy = box.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFF44336));
    // The pill is 5 units taller than the text above and below. In a 200 by 80 box with a text
    // height of 12 it starts at (5, 29), measures 190 by 22, and gets a radius of 11, half its
    // height, so its ends are round.
    const QRectF pill(5, cy - (t + 10) / 2, std::max(0.0, box.width() - 10), t + 10);
    constexpr double kPillRadius = 100;
    const double radius = std::min({kPillRadius, pill.height() / 2, pill.width() / 2});
    painter.drawRoundedRect(pill, radius, radius);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(kMargin, cy - t / 2, textWidth, t), Qt::AlignHCenter | Qt::AlignTop, shown);
    painter.restore();
}

void BarcodeNode::paint(QPainter &painter, const QSizeF &box)
{
    if (symbolImage_) {
        symbolImage_->paint(painter, box);
        return;
    }
    paintErrorLabel(painter, box);
}

// Moves the shown time for nodes that follow the clock and show a time; others keep theirs.
// Nothing is drawn here: the new dateTime differs from the drawn key, which makes the next init
// regenerate.
void BarcodeNode::onReadTimerUpdate(const QDateTime &tick)
{
    if (dateType != DateType::changes || contentType != NodeContentType::time)
        return;
    dateTime = LvDateTimeNode::addCalendarOffsets(tick, offsetTime);
}

// The time of a clock-driven node moves with each tick, so it is left out of the comparison;
// otherwise such a node would count as edited merely because time passed.
bool BarcodeNode::isEqualJson(const Json &json, const std::vector<std::string> &ignoreKeys) const
{
    std::vector<std::string> ignored = ignoreKeys;
    if (dateType == DateType::changes)
        ignored.emplace_back("date_time");
    return LabelCanvasNode::isEqualJson(json, ignored);
}

// Takes the snapshot that shouldRepaint compares and init keeps. A new key needs a field in
// DrawnKeys and a line here; the defaulted comparison then includes it by itself.
BarcodeNode::DrawnKeys BarcodeNode::drawnKeys() const
{
    DrawnKeys keys;
    keys.color = color().rgba();
    keys.serial = serial();
    keys.variable = variable();
    keys.varValue = varValue();
    keys.type = lvType.type;
    keys.content = content;
    keys.fontHeight = fontHeight;
    if (fontFamily)
        keys.fontFamily = fontFamily->fontFamily;
    keys.textPosition = textPosition;
    keys.textAlign = textAlign;
    keys.dateFormat = dateFormat;
    keys.timeFormat = timeFormat;
    keys.interval = interval;
    keys.serialIndex = serialIndex;
    keys.prefix = prefix;
    keys.suffix = suffix;
    keys.contentType = contentType;
    // Kept in milliseconds, so two times within the same second count as different and cause a new
    // drawing.
    if (dateTime)
        keys.dateTime = dateTime->toMSecsSinceEpoch();
    keys.serialType = serialTypeWrapper.type;
    return keys;
}

Json BarcodeNode::toJson() const
{
    Json json = basicJson();
    json["type"] = enumName(lvType.type).toStdString();
    json["content"] = content.toStdString();
    // Derived from the position, as there is no separate flag: a position of none means hidden
    // text.
    json["visible_text"] = textPosition != LvBarcodeTextPosition::none;
    json["font_height"] = fontHeight;
    json["lv_font_family"] = fontFamily ? fontFamily->toJson() : Json(nullptr);
    json["lv_type"] = lvType.toJson();
    json["text_position"] = enumName(textPosition).toStdString();
    json["text_align"] = enumName(textAlign).toStdString();
    json["date_type"] = enumName(dateType).toStdString();
    json["date_format"] = dateFormat.toStdString();
    json["time_format"] = timeFormat.toStdString();
    // One unsigned number laid out as 0xAARRGGBB; opaque white is 4294967295.
    json["background_color"] = static_cast<std::uint32_t>(backgroundColor.rgba());
    json["offset_time"] = offsetTime;
    json["interval"] = interval;
    json["serial_index"] = serialIndex;
    json["prefix"] = LabelJsonUtil::textOrNull(prefix);
    json["suffix"] = LabelJsonUtil::textOrNull(suffix);
    json["text_bold"] = textBold;
    json["content_type"] = enumName(contentType).toStdString();
    json["date_time"] = barcode_node_detail::millis(dateTime);
    json["text_decoration"] = enumName(textDecoration).toStdString();
    json["serial_type"] = enumName(serialTypeWrapper.type).toStdString();
    return json;
}
