// Tolerant readers of a decoded JSON object: a missing key, null or a value of another type gives a
// usable default instead of failing, so every record reads "12", 12 and "12.0" alike.
#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

// A record reader met a value it cannot take at all (a list entry that is not an object).
class NetJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NetJsonExtension {
public:
    using Json = nlohmann::ordered_json;

    // An integer, a real or a text in its text form; anything else gives the default.
    static std::optional<QString> getNullableString(const Json &json, const char *key,
                                                    std::optional<QString> defaultValue = std::nullopt);
    static QString getString(const Json &json, const char *key, const QString &defaultValue = QString());
    // An integer as it is, a text through toNullableInt; reals and anything else give the default.
    static std::optional<qint64> getNullableInt(const Json &json, const char *key,
                                                std::optional<qint64> defaultValue = std::nullopt);
    static qint64 getInt(const Json &json, const char *key, qint64 defaultValue = 0);
    // A real as it is, an integer converted, a text through toNullableDouble.
    static std::optional<double> getNullableDouble(const Json &json, const char *key,
                                                   std::optional<double> defaultValue);
    static double getDouble(const Json &json, const char *key, double defaultValue = 0.0);
    // A bool; "true"/"false"; another text by toInt != 0; an integer != 0; anything else the default.
    static bool getBool(const Json &json, const char *key, bool defaultValue = false);
    // The value when it is an object, else a new empty object.
    static Json getJsonObject(const Json &json, const char *key);
    // The value's elements when it is a list; none otherwise.
    static std::optional<std::vector<const Json *>> listElements(const Json &json, const char *key);

    template <typename Mapper>
    static auto getNullableList(const Json &json, const char *key, Mapper mapper)
        -> std::optional<QList<std::invoke_result_t<Mapper, const Json &>>>
    {
        const auto elements = listElements(json, key);
        if (!elements)
            return std::nullopt;
        QList<std::invoke_result_t<Mapper, const Json &>> list;
        list.reserve(qsizetype(elements->size()));
        for (const Json *element : *elements)
            list.append(mapper(*element));
        return list;
    }
    template <typename Mapper>
    static auto getList(const Json &json, const char *key, Mapper mapper)
    {
        return getNullableList(json, key, mapper).value_or(QList<std::invoke_result_t<Mapper, const Json &>>());
    }
    // Each element in its text form.
    static QStringList getStringList(const Json &json, const char *key);

    // The text form of one value: integers and reals as written in JSON ("3.5", "12"), texts as they
    // are; none for anything else.
    static std::optional<QString> textForm(const Json &value);
    // The element texts of getStringList: bools and null spelled out, objects and lists as JSON text.
    static QString elementText(const Json &value);
};
