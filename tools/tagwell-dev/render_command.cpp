// tagwell-dev render: a label document (or a bare node list) rasterised to a PNG, for golden tests.
#include "dev_command.h"

#include "canvas/infinite_draw_image.h"
#include "ostrel/label_json_util.h"
#include "ostrel/line_node.h"
#include "ostrel/lv_date_time_node.h"
#include "ostrel/lv_serial_node.h"
#include "ostrel/shape_node.h"

#include <QCoreApplication>
#include <QFile>

namespace render_dev {

using Json = nlohmann::ordered_json;
using Util = LabelJsonUtil;

LabelNodeArgs nodeArgs(const Json &json)
{
    LabelNodeArgs args;
    args.key = Util::readKey(json);
    args.offset = Util::readOffset(json);
    args.angle = Util::readAngle(json);
    args.lock = Util::readLock(json);
    args.color = Util::readColor(json);
    args.quarterTurns = Util::readQuarterTurns(json);
    args.clipBehavior = Util::readClip(json);
    args.refkey = Util::readText(json, "refkey");
    args.variable = Util::readText(json, "variable");
    args.varValue = Util::readText(json, "var_value");
    return args;
}

TextNodeStyle textStyle(const Json &json)
{
    TextNodeStyle style;
    const auto color = [&](const char *key, QColor fallback) { return Util::readColor(json, fallback, key); };
    style.fontSize = Util::readReal(json, "font_size").value_or(style.fontSize);
    style.decoration = Util::readDecoration(json);
    style.italic = Util::readBool(json, "italic").value_or(false);
    style.bold = Util::readBool(json, "bold").value_or(false);
    style.textColor = color("text_color", style.textColor);
    style.backgroundColor = color("background_color", style.backgroundColor);
    style.decorationColor = color("decoration_color", style.decorationColor);
    style.reverse = Util::readBool(json, "reverse").value_or(false);
    style.reverseTextColor = color("reverse_text_color", style.reverseTextColor);
    style.reverseBackgroundColor = color("reverse_background_color", style.reverseBackgroundColor);
    style.reverseDecorationColor = color("reverse_decoration_color", style.reverseDecorationColor);
    style.textAlign = Util::readEnum<NodeTextAlign>(Util::readText(json, "text_align")).value_or(NodeTextAlign::left);
    style.textStyleHeight = Util::readReal(json, "text_style_height").value_or(0);
    style.textStyleLetterSpacing = Util::readReal(json, "text_style_letter_spacing").value_or(0);
    if (const Json *family = Util::readMap(json, "lv_font_family"))
        style.lvFontFamily = std::make_shared<LvFontFamily>(LvFontFamily::fromJson(*family));
    style.transformScaleX = Util::readReal(json, "transform_scale_x").value_or(1);
    style.transformScaleY = Util::readReal(json, "transform_scale_y").value_or(1);
    return style;
}

// The node kinds of text, lines and shapes; other kinds are refused by name.
NodePtr readNode(const Json &json)
{
    const QString code = Util::readText(json, "code").value_or(QString());
    const LabelNodeArgs args = nodeArgs(json);
    const QSizeF size = Util::readSize(json);
    if (code == QLatin1String("text")) {
        auto node = std::make_shared<LvTextNode>(Util::readText(json, "text").value_or(QString()), textStyle(json), size,
                                                 args, Util::readBool(json, "variable_visible").value_or(false));
        return node;
    }
    if (code == QLatin1String("datetime")) {
        DateTimeNodeArgs date;
        date.dateType = Util::readEnum<DateType>(Util::readText(json, "date_type")).value_or(DateType::regular);
        if (const Json *offsets = Util::readList(json, "offset_time"); offsets && offsets->size() == 6)
            for (std::size_t i = 0; i < 6; ++i)
                date.offsetTime[i] = offsets->at(i).get<int>();
        date.dateFormat = Util::readText(json, "date_format");
        date.timeFormat = Util::readText(json, "time_format");
        if (const auto ms = Util::readInt(json, "date_time"))
            date.time = QDateTime::fromMSecsSinceEpoch(*ms);
        return std::make_shared<LvDateTimeNode>(date, textStyle(json), size, args);
    }
    if (code == QLatin1String("serialNumber")) {
        SerialNodeArgs serial;
        serial.interval = int(Util::readInt(json, "interval").value_or(1));
        serial.serial = Util::readText(json, "serial").value_or(QString());
        serial.prefix = Util::readText(json, "prefix");
        serial.suffix = Util::readText(json, "suffix");
        serial.serialIndex = int(Util::readInt(json, "serial_index").value_or(0));
        serial.type = Util::readEnum<LvSerialNumberType>(Util::readText(json, "serial_type")).value_or(LvSerialNumberType::radix_10);
        return std::make_shared<LvSerialNode>(serial, textStyle(json), size, args);
    }
    if (code == QLatin1String("line")) {
        LineNodeArgs line;
        line.width = Util::readReal(json, "width").value_or(size.width());
        line.height = Util::readReal(json, "height").value_or(size.height());
        line.thickness = Util::readReal(json, "thickness").value_or(1);
        line.type = Util::readEnum<LvLineType>(Util::readText(json, "type")).value_or(LvLineType::solidLine);
        line.orientation = Util::readEnum<LvLineOrientation>(Util::readText(json, "orientation")).value_or(LvLineOrientation::horizontal);
        line.maxSize = Util::readOptionalSize(json, "max_size");
        auto node = std::make_shared<LineNode>(line, args);
        node->readDashStyles(json);
        return node;
    }
    if (code == QLatin1String("path")) {
        ShapeNodeArgs shape;
        shape.type = Util::readEnum<LvShapeNodeType>(Util::readText(json, "type")).value_or(LvShapeNodeType::rectangle);
        shape.fill = Util::readBool(json, "fill").value_or(false);
        shape.rounded = Util::readReal(json, "rounded").value_or(0);
        shape.thickness = Util::readReal(json, "thickness").value_or(1);
        shape.lineType = Util::readEnum<LvLineType>(Util::readText(json, "line_type")).value_or(LvLineType::solidLine);
        shape.maxSize = Util::readOptionalSize(json, "max_size");
        auto node = std::make_shared<ShapeNode>(shape, size, args);
        node->readDashStyles(json);
        return node;
    }
    throw JsonTypeError("node kind \"" + code.toStdString() + "\" cannot be rendered here");
}

int render(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() < 2 || args.contains(QLatin1String("--help"))) {
        (args.contains(QLatin1String("--help")) ? out : err)
            << "usage: tagwell-dev render <document.json> <out.png> [--ratio R] [--white] [--corner-radius R]\n"
               "  Rasterises a label document {\"schema\", \"templates\"} or a bare node list (then --size W,H in\n"
               "  canvas points is required) at R output pixels per canvas point (default 1). --white fills the\n"
               "  whole rectangle white, as for printing. Nodes whose preparation failed are listed and the exit\n"
               "  code is 1; the image is written all the same.\n";
        return args.contains(QLatin1String("--help")) ? 0 : 2;
    }
    const auto option = [&](const char *name) -> std::optional<QString> {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? std::optional(args[at + 1]) : std::nullopt;
    };
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "render: cannot read " << args[0] << ": " << file.errorString() << '\n';
        return 2;
    }
    try {
        const Json document = Json::parse(file.readAll().toStdString());
        const Json *schema = document.is_object() ? Util::readMap(document, "schema") : nullptr;
        const Json &templates = document.is_array() ? document : document.at("templates");
        QSizeF labelSize;
        if (const auto size = option("--size")) {
            const QStringList sides = size->split(QLatin1Char(','));
            labelSize = QSizeF(sides.value(0).toDouble(), sides.value(1).toDouble());
        } else if (schema) {
            labelSize = Util::readSize(*schema);
        }
        if (labelSize.isEmpty()) {
            err << "render: the label size is unknown (no schema and no --size)\n";
            return 2;
        }
        QList<NodePtr> nodes;
        for (const Json &node : templates)
            nodes << readNode(node);
        const bool white = args.contains(QLatin1String("--white"));
        std::optional<QColor> background;
        if (white)
            background = QColor(Qt::white);
        else if (schema && Util::readInt(*schema, "background_color"))
            background = Util::readColor(*schema, std::nullopt, "background_color");
        if (background && background->rgba() == 0)
            background.reset();
        const bool circular = schema && Util::readBool(*schema, "circular").value_or(false);
        const int turns = schema ? int(Util::readInt(*schema, "quarter_turns").value_or(0)) : 0;
        auto future = InfiniteDrawImage::toImage(background, white, std::nullopt, circular, nodes, turns,
                                                 option("--ratio").value_or(QStringLiteral("1")).toDouble(),
                                                 option("--corner-radius").value_or(QStringLiteral("0")).toDouble(), labelSize);
        while (!future.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const InfiniteDrawImageResult result = future.result();
        QFile png(args[1]);
        if (!result.pngBytes || !png.open(QIODevice::WriteOnly) || png.write(*result.pngBytes) != result.pngBytes->size()) {
            err << "render: cannot write " << args[1] << '\n';
            return 2;
        }
        for (const QString &failure : result.failures)
            err << "render: " << failure << '\n';
        return result.failures.isEmpty() ? 0 : 1;
    } catch (const std::exception &error) {
        err << "render: " << error.what() << '\n';
        return 2;
    }
}

} // namespace render_dev

TAGWELL_DEV_COMMAND("render", "rasterise a label document or node list to a PNG", render_dev::render);
