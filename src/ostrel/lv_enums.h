// The enumerations of the label node model with the names JSON holds (enumName) and their text form
// "Type.value" (enumText).
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Specialised below for every enumeration: its type name and its value names in declaration order.
template <typename E>
struct LvEnumTraits;

// The kind of a node ("code" of every node).
enum class NodeCode { unknown, barcode, circle, datetime, image, line, path, rectangle, spiral, star, text, triangle, material, qrcode, serialNumber, symbol, frame, graffiti, interactive_image, lock_field, table };
template <>
struct LvEnumTraits<NodeCode> {
    static constexpr std::string_view typeName = "NodeCode";
    static constexpr std::array<std::string_view, 21> names = {"unknown", "barcode", "circle", "datetime", "image", "line", "path", "rectangle", "spiral", "star", "text", "triangle", "material", "qrcode", "serialNumber", "symbol", "frame", "graffiti", "interactive_image", "lock_field", "table"};
};

// Text decoration of text, barcode and table text.
enum class NodeTextDecoration { none, overline, underline, through };
template <>
struct LvEnumTraits<NodeTextDecoration> {
    static constexpr std::string_view typeName = "NodeTextDecoration";
    static constexpr std::array<std::string_view, 4> names = {"none", "overline", "underline", "through"};
};

// Alignment of text nodes.
enum class NodeTextAlign { left, right, center, justify, start, end, tiling };
template <>
struct LvEnumTraits<NodeTextAlign> {
    static constexpr std::string_view typeName = "NodeTextAlign";
    static constexpr std::array<std::string_view, 7> names = {"left", "right", "center", "justify", "start", "end", "tiling"};
};

// Source kind of an image entity.
enum class LvImageType { network, bytes, file, svgString, svgNetwork, svgBytes, svgFile };
template <>
struct LvEnumTraits<LvImageType> {
    static constexpr std::string_view typeName = "LvImageType";
    static constexpr std::array<std::string_view, 7> names = {"network", "bytes", "file", "svgString", "svgNetwork", "svgBytes", "svgFile"};
};

// Source kind of an image node.
enum class NodeImageType { network, networkSvg, binary, svg };
template <>
struct LvEnumTraits<NodeImageType> {
    static constexpr std::string_view typeName = "NodeImageType";
    static constexpr std::array<std::string_view, 4> names = {"network", "networkSvg", "binary", "svg"};
};

// How an image fills its node.
enum class ImageFill { full, origin };
template <>
struct LvEnumTraits<ImageFill> {
    static constexpr std::string_view typeName = "ImageFill";
    static constexpr std::array<std::string_view, 2> names = {"full", "origin"};
};

// Image node effect.
enum class NodeImageEffectType { original, blackAndWhite, jitter };
template <>
struct LvEnumTraits<NodeImageEffectType> {
    static constexpr std::string_view typeName = "NodeImageEffectType";
    static constexpr std::array<std::string_view, 3> names = {"original", "blackAndWhite", "jitter"};
};

// Colour filter of the print rendering; never written to JSON.
enum class DrawImageNodeKeepColor { all, red, black };
template <>
struct LvEnumTraits<DrawImageNodeKeepColor> {
    static constexpr std::string_view typeName = "DrawImageNodeKeepColor";
    static constexpr std::array<std::string_view, 3> names = {"all", "red", "black"};
};

// Where a barcode's human-readable text goes.
enum class LvBarcodeTextPosition { bottom, top, none };
template <>
struct LvEnumTraits<LvBarcodeTextPosition> {
    static constexpr std::string_view typeName = "LvBarcodeTextPosition";
    static constexpr std::array<std::string_view, 3> names = {"bottom", "top", "none"};
};

// Alignment of a barcode's human-readable text.
enum class LvBarcodeTextAlign { left, center, right, justify };
template <>
struct LvEnumTraits<LvBarcodeTextAlign> {
    static constexpr std::string_view typeName = "LvBarcodeTextAlign";
    static constexpr std::array<std::string_view, 4> names = {"left", "center", "right", "justify"};
};

// Date/time node and time-content barcodes.
enum class DateType { regular, changes };
template <>
struct LvEnumTraits<DateType> {
    static constexpr std::string_view typeName = "DateType";
    static constexpr std::array<std::string_view, 2> names = {"regular", "changes"};
};

// Content source of a barcode.
enum class NodeContentType { string, time, number };
template <>
struct LvEnumTraits<NodeContentType> {
    static constexpr std::string_view typeName = "NodeContentType";
    static constexpr std::array<std::string_view, 3> names = {"string", "time", "number"};
};

// Line, shape and table border style.
enum class LvLineType { solidLine, dottedLine, dottedLinePoint, dottedLineOnePoint, dottedLineTwoPoint };
template <>
struct LvEnumTraits<LvLineType> {
    static constexpr std::string_view typeName = "LvLineType";
    static constexpr std::array<std::string_view, 5> names = {"solidLine", "dottedLine", "dottedLinePoint", "dottedLineOnePoint", "dottedLineTwoPoint"};
};

// Line node orientation.
enum class LvLineOrientation { horizontal, vertical };
template <>
struct LvEnumTraits<LvLineOrientation> {
    static constexpr std::string_view typeName = "LvLineOrientation";
    static constexpr std::array<std::string_view, 2> names = {"horizontal", "vertical"};
};

// Shape node kind.
enum class LvShapeNodeType { rectangle, square, circular, oval, triangle };
template <>
struct LvEnumTraits<LvShapeNodeType> {
    static constexpr std::string_view typeName = "LvShapeNodeType";
    static constexpr std::array<std::string_view, 5> names = {"rectangle", "square", "circular", "oval", "triangle"};
};

// Serial number alphabet.
enum class LvSerialNumberType { radix_10, radix_16, letter, letter_exclude_I_O, number_letter, number_letter_exclude_I_O };
template <>
struct LvEnumTraits<LvSerialNumberType> {
    static constexpr std::string_view typeName = "LvSerialNumberType";
    static constexpr std::array<std::string_view, 6> names = {"radix_10", "radix_16", "letter", "letter_exclude_I_O", "number_letter", "number_letter_exclude_I_O"};
};

// Platform a document was written on.
enum class TargetPlatform { android, fuchsia, iOS, linux, macOS, windows };
template <>
struct LvEnumTraits<TargetPlatform> {
    static constexpr std::string_view typeName = "TargetPlatform";
    static constexpr std::array<std::string_view, 6> names = {"android", "fuchsia", "iOS", "linux", "macOS", "windows"};
};

// The value's name as JSON holds it ("serialNumber").
template <typename E>
QString enumName(E value)
{
    const std::string_view n = LvEnumTraits<E>::names[static_cast<std::size_t>(value)];
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

// The text form of a value: type name, a dot, value name ("NodeCode.serialNumber").
template <typename E>
QString enumText(E value)
{
    const std::string_view t = LvEnumTraits<E>::typeName;
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())) + QLatin1Char('.') + enumName(value);
}

// Every value in declaration order.
template <typename E>
QList<E> enumValues()
{
    QList<E> values;
    for (std::size_t i = 0; i < LvEnumTraits<E>::names.size(); ++i)
        values.append(static_cast<E>(i));
    return values;
}
