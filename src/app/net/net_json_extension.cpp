/*
 * Reads typed values out of a decoded JSON object without failing on unexpected kinds. Each keyed
 * reader first asks valueOf, which folds a missing key, a null and a receiver that is no object
 * into one null pointer, then picks the kinds it accepts and otherwise falls back. The nullable
 * readers do the work for the plain ones, and texts are converted to numbers by
 * NetStringNullExtension.
 */
#include "app/net/net_json_extension.h"

#include "app/net/net_string_null_extension.h"
#include "label_document/entity/mv_unit_util.h"

#include <nlohmann/json.hpp>

namespace {

using Json = NetJsonExtension::Json;

// The value under key, or null when the key is missing or the receiver is not an object.
const Json *valueOf(const Json &json, const char *key)
{
    if (!json.is_object())
        return nullptr;
    // find does not insert the key, and the pointer returned below refers into json, so it lasts
    // no longer than that object.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

std::optional<QString> NetJsonExtension::textForm(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    // Unsigned values take their own branch so that large ones keep their digits:
    // 18446744073709551615 would not fit a qint64.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? QString::number(value.get<quint64>()) : QString::number(value.get<qint64>());
    if (value.is_number_float())
        return MvUnitUtil::numberText(value.get<double>());
    return std::nullopt;
}

QString NetJsonExtension::elementText(const Json &value)
{
    // Texts and numbers come first; booleans and null have no text form and are spelled out below,
    // which leaves objects and lists for dump.
    if (const auto text = textForm(value))
        return *text;
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_null())
        return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}

std::optional<QString> NetJsonExtension::getNullableString(const Json &json, const char *key,
                                                           std::optional<QString> defaultValue)
{
    const Json *value = valueOf(json, key);
    if (!value)
        return defaultValue;
    // A boolean, list or object under the key has no text form, so it gives the default just as a
    // missing key does.
    if (auto text = textForm(*value))
        return text;
    return defaultValue;
}

QString NetJsonExtension::getString(const Json &json, const char *key, const QString &defaultValue)
{
    // The default is already passed in, so value_or merely unwraps the result.
    return getNullableString(json, key, defaultValue).value_or(defaultValue);
}

std::optional<qint64> NetJsonExtension::getNullableInt(const Json &json, const char *key,
                                                       std::optional<qint64> defaultValue)
{
    const Json *value = valueOf(json, key);
    if (!value)
        return defaultValue;
    // The JSON number 3.0 is a real and gives the default, while the text "3.0" is cut at its dot
    // and gives 3.
    if (value->is_number_integer())
        return value->get<qint64>();
    // Dereferencing is sound here because textForm returns a text for every string value.
    if (value->is_string())
        return NetStringNullExtension::toNullableInt(*textForm(*value), defaultValue);
    return defaultValue;
}

qint64 NetJsonExtension::getInt(const Json &json, const char *key, qint64 defaultValue)
{
    return getNullableInt(json, key, defaultValue).value_or(defaultValue);
}

std::optional<double> NetJsonExtension::getNullableDouble(const Json &json, const char *key,
                                                          std::optional<double> defaultValue)
{
    const Json *value = valueOf(json, key);
    if (!value)
        return defaultValue;
    // Integers pass this test as well, so 12 reads as 12.0.
    if (value->is_number())
        return value->get<double>();
    if (value->is_string())
        return NetStringNullExtension::toNullableDouble(*textForm(*value), defaultValue);
    return defaultValue;
}

double NetJsonExtension::getDouble(const Json &json, const char *key, double defaultValue)
{
    return getNullableDouble(json, key, defaultValue).value_or(defaultValue);
}

bool NetJsonExtension::getBool(const Json &json, const char *key, bool defaultValue)
{
    const Json *value = valueOf(json, key);
    if (!value)
        return defaultValue;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string()) {
        const QString text = *textForm(*value);
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        // Text that is no number gives false, not the default: "yes" and "TRUE" both convert to 0.
        // "2" gives true, and "0.9" is cut to 0 and gives false.
        return NetStringNullExtension::toInt(text) != 0;
    }
    // A real such as 1.0 is not an integer and falls through to the default.
    if (value->is_number_integer())
        return value->get<qint64>() != 0;
    return defaultValue;
}

Json NetJsonExtension::getJsonObject(const Json &json, const char *key)
{
    const Json *value = valueOf(json, key);
    // The result is a copy, so changing it leaves the source untouched.
    return value && value->is_object() ? *value : Json::object();
}

std::optional<std::vector<const Json *>> NetJsonExtension::listElements(const Json &json, const char *key)
{
    const Json *value = valueOf(json, key);
    // An absent list and an empty one stay distinct: the first gives none, the second an empty
    // vector.
    if (!value || !value->is_array())
        return std::nullopt;
    // The elements are not copied, so json must stay alive and unchanged while the pointers are in
    // use.
    std::vector<const Json *> elements;
    elements.reserve(value->size());
    for (const Json &element : *value)
        elements.push_back(&element);
    return elements;
}

QStringList NetJsonExtension::getStringList(const Json &json, const char *key)
{
    // No element is dropped, so positions match the JSON list: ["a", null, 3] gives "a", "null",
    // "3".
    return getList(json, key, [](const Json &element) { return elementText(element); });
}
