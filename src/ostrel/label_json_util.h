// Strict readers of the common values of node and entity JSON, and the size writer.
#pragma once

#include "canvas/infinite_canvas_node.h"
#include "ostrel/lv_enums.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <stdexcept>

class LvFontFamily;

// A present JSON value of another type than the reader expects; the read is abandoned.
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every reader takes a decoded map. A key that is missing or holds null is absent and takes the reader's
// default; a present value of the wrong type (an integer where a real is expected) throws JsonTypeError.
class LabelJsonUtil {
public:
    using Json = nlohmann::ordered_json;

    // "size": a map (required) with "width" and "height" reals, each 100.0 when missing.
    static QSizeF readSize(const Json &json, const char *key = "size");
    // A size map under key read as readSize does; none when absent or null.
    static std::optional<QSizeF> readOptionalSize(const Json &json, const char *key);
    // "color": an integer, low 32 bits as ARGB; defColor (else opaque black) when absent.
    static QColor readColor(const Json &json, std::optional<QColor> defColor = std::nullopt, const char *key = "color");
    // "offset": a map (required) with "x" and "y" reals, each 0.0 when missing.
    static QPointF readOffset(const Json &json);
    // "id": a text.
    static std::optional<QString> readKey(const Json &json);
    // "lock": a bool, false when absent.
    static bool readLock(const Json &json);
    // "quarter_turns": an integer.
    static std::optional<int> readQuarterTurns(const Json &json);
    // "clip_behavior": a text matched ignoring case; none when absent or unknown.
    static ClipBehavior readClip(const Json &json);
    // "lv_font_family": a map read as a font family.
    static std::shared_ptr<LvFontFamily> readLvFontFamily(const Json &json, const char *key = "lv_font_family");
    // "decoration": a text matched ignoring case; none when absent or unknown.
    static NodeTextDecoration readDecoration(const Json &json, const char *key = "decoration");
    // "angle": a real, 0.0 when absent.
    static double readAngle(const Json &json);
    // "version": a text parsed as an integer ("004" gives 4); empty when absent or not an integer.
    static std::optional<int> readVersion(const Json &json);
    // "device": a text naming a platform exactly; empty otherwise.
    static std::optional<TargetPlatform> readDevice(const Json &json);

    // The first of `values` whose name equals `name` exactly; empty for an empty name or no match.
    template <typename E>
    static std::optional<E> readEnum(const QList<E> &values, const std::optional<QString> &name)
    {
        if (!name || name->isEmpty())
            return std::nullopt;
        for (E value : values) {
            if (enumName(value) == *name)
                return value;
        }
        return std::nullopt;
    }
    template <typename E>
    static std::optional<E> readEnum(const std::optional<QString> &name)
    {
        return readEnum(enumValues<E>(), name);
    }

    static Json sizeToJson(const QSizeF &size);
    // A text, or null when absent.
    static Json textOrNull(const std::optional<QString> &text);

    // Typed access to one key with the same rules, the building blocks of every node reader: empty when
    // absent, JsonTypeError when present with another type.
    static std::optional<double> readReal(const Json &json, const char *key);
    static std::optional<qint64> readInt(const Json &json, const char *key);
    static std::optional<bool> readBool(const Json &json, const char *key);
    static std::optional<QString> readText(const Json &json, const char *key);
    // A text as its UTF-8 bytes, for a picture's base64 or SVG document: megabytes a string would double.
    static std::optional<QByteArray> readBytes(const Json &json, const char *key);
    // A key a reader requires: its value, or JsonTypeError when the reading found it absent.
    template <typename T>
    static T required(std::optional<T> value, const char *key)
    {
        if (!value)
            missingKey(key);
        return *std::move(value);
    }
    // The map under key, or nullptr when absent.
    static const Json *readMap(const Json &json, const char *key);
    // The list under key, or nullptr when absent.
    static const Json *readList(const Json &json, const char *key);

private:
    [[noreturn]] static void missingKey(const char *key);
};
