#include "ostrel/label_json_util.h"

#include "ostrel/lv_font_family.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace label_json_detail {

constexpr double kMissingSizeSide = 100.0;
constexpr QRgb kDefaultColor = 0xFF000000;

const char *typeName(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a real";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::object: return "a map";
    case Json::value_t::array: return "a list";
    default: return "another value";
    }
}

[[noreturn]] void typeError(const char *key, const char *expected, const Json &found)
{
    throw JsonTypeError(std::string("\"") + key + "\": expected " + expected + ", found " + typeName(found) + " ("
                        + found.dump() + ")");
}

// The value under key, or nullptr when the key is missing or null. A value that is not a map holds no keys.
const Json *present(const Json &json, const char *key)
{
    if (!json.is_object())
        return nullptr;
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The text under key, or nullptr when the key is missing or null.
const std::string *presentText(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        return nullptr;
    if (!v->is_string())
        typeError(key, "a text", *v);
    return &v->get_ref<const std::string &>();
}

const Json &requireMap(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        throw JsonTypeError(std::string("\"") + key + "\": expected a map, found nothing");
    if (!v->is_object())
        typeError(key, "a map", *v);
    return *v;
}

} // namespace label_json_detail

using namespace label_json_detail;

void LabelJsonUtil::missingKey(const char *key)
{
    throw JsonTypeError(std::string("\"") + key + "\": required, but missing");
}

std::optional<double> LabelJsonUtil::readReal(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number_float())
        typeError(key, "a real", *v);
    return v->get<double>();
}

std::optional<qint64> LabelJsonUtil::readInt(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_unsigned())
        return static_cast<qint64>(v->get<std::uint64_t>());
    if (!v->is_number_integer())
        typeError(key, "an integer", *v);
    return v->get<qint64>();
}

std::optional<bool> LabelJsonUtil::readBool(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean())
        typeError(key, "a bool", *v);
    return v->get<bool>();
}

std::optional<QString> LabelJsonUtil::readText(const Json &json, const char *key)
{
    const std::string *text = presentText(json, key);
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

std::optional<QByteArray> LabelJsonUtil::readBytes(const Json &json, const char *key)
{
    const std::string *text = presentText(json, key);
    return text ? std::optional(QByteArray::fromStdString(*text)) : std::nullopt;
}

const Json *LabelJsonUtil::readMap(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (v && !v->is_object())
        typeError(key, "a map", *v);
    return v;
}

const Json *LabelJsonUtil::readList(const Json &json, const char *key)
{
    const Json *v = present(json, key);
    if (v && !v->is_array())
        typeError(key, "a list", *v);
    return v;
}

QSizeF LabelJsonUtil::readSize(const Json &json, const char *key)
{
    const Json &map = requireMap(json, key);
    return {readReal(map, "width").value_or(kMissingSizeSide), readReal(map, "height").value_or(kMissingSizeSide)};
}

std::optional<QSizeF> LabelJsonUtil::readOptionalSize(const Json &json, const char *key)
{
    return readMap(json, key) ? std::optional(readSize(json, key)) : std::nullopt;
}

QColor LabelJsonUtil::readColor(const Json &json, std::optional<QColor> defColor, const char *key)
{
    const Json *v = present(json, key);
    if (!v)
        return defColor.value_or(QColor::fromRgba(kDefaultColor));
    if (v->is_number_unsigned())
        return QColor::fromRgba(static_cast<QRgb>(v->get<std::uint64_t>() & 0xFFFFFFFFu));
    if (!v->is_number_integer())
        typeError(key, "an integer", *v);
    return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint64_t>(v->get<std::int64_t>()) & 0xFFFFFFFFu));
}

QPointF LabelJsonUtil::readOffset(const Json &json)
{
    const Json &map = requireMap(json, "offset");
    return {readReal(map, "x").value_or(0.0), readReal(map, "y").value_or(0.0)};
}

std::optional<QString> LabelJsonUtil::readKey(const Json &json)
{
    return readText(json, "id");
}

bool LabelJsonUtil::readLock(const Json &json)
{
    return readBool(json, "lock").value_or(false);
}

std::optional<int> LabelJsonUtil::readQuarterTurns(const Json &json)
{
    const std::optional<qint64> turns = readInt(json, "quarter_turns");
    if (!turns)
        return std::nullopt;
    return static_cast<int>(*turns);
}

ClipBehavior LabelJsonUtil::readClip(const Json &json)
{
    const QString name = readText(json, "clip_behavior").value_or(QStringLiteral("none"));
    for (ClipBehavior clip : {ClipBehavior::none, ClipBehavior::hardEdge, ClipBehavior::antiAlias,
                              ClipBehavior::antiAliasWithSaveLayer}) {
        if (clipBehaviorName(clip).compare(name, Qt::CaseInsensitive) == 0)
            return clip;
    }
    return ClipBehavior::none;
}

std::shared_ptr<LvFontFamily> LabelJsonUtil::readLvFontFamily(const Json &json, const char *key)
{
    const Json *map = readMap(json, key);
    if (!map)
        return nullptr;
    return std::make_shared<LvFontFamily>(LvFontFamily::fromJson(*map));
}

NodeTextDecoration LabelJsonUtil::readDecoration(const Json &json, const char *key)
{
    const QString name = readText(json, key).value_or(QStringLiteral("none"));
    for (NodeTextDecoration decoration : enumValues<NodeTextDecoration>()) {
        if (enumName(decoration).compare(name, Qt::CaseInsensitive) == 0)
            return decoration;
    }
    return NodeTextDecoration::none;
}

double LabelJsonUtil::readAngle(const Json &json)
{
    return readReal(json, "angle").value_or(0.0);
}

std::optional<int> LabelJsonUtil::readVersion(const Json &json)
{
    const std::optional<QString> text = readText(json, "version");
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int version = text->toInt(&ok);
    if (!ok)
        return std::nullopt;
    return version;
}

std::optional<TargetPlatform> LabelJsonUtil::readDevice(const Json &json)
{
    const std::optional<QString> name = readText(json, "device");
    if (!name)
        return std::nullopt;
    for (TargetPlatform platform : enumValues<TargetPlatform>()) {
        if (enumName(platform) == *name)
            return platform;
    }
    return std::nullopt;
}

Json LabelJsonUtil::textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json LabelJsonUtil::sizeToJson(const QSizeF &size)
{
    return Json{{"width", size.width()}, {"height", size.height()}};
}
