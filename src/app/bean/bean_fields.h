// Records made of plain typed members: one table of JSON keys and members drives both the reader
// (each key through the tolerant readers, the member's current value as the default) and the writer
// (keys in table order). Included by the records' .cpp files only.
#pragma once

#include "app/bean/bean_json.h"

#include <variant>

namespace bean_json {

template <typename Bean>
struct Field {
    const char *key;
    std::variant<QString Bean::*, int Bean::*, qint64 Bean::*, double Bean::*, bool Bean::*, QStringList Bean::*> member;
};

template <typename Bean>
void readFields(const Json &json, Bean &bean, std::span<const Field<Bean>> fields)
{
    using R = NetJsonExtension;
    for (const Field<Bean> &field : fields) {
        std::visit(
            [&](auto member) {
                auto &value = bean.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, QString>)
                    value = R::getString(json, field.key, value);
                else if constexpr (std::is_same_v<T, int>)
                    value = int(R::getInt(json, field.key, value));
                else if constexpr (std::is_same_v<T, qint64>)
                    value = R::getInt(json, field.key, value);
                else if constexpr (std::is_same_v<T, double>)
                    value = R::getDouble(json, field.key, value);
                else if constexpr (std::is_same_v<T, bool>)
                    value = R::getBool(json, field.key, value);
                else
                    value = R::getStringList(json, field.key);
            },
            field.member);
    }
}

template <typename Bean>
void writeFields(Json &json, const Bean &bean, std::span<const Field<Bean>> fields)
{
    for (const Field<Bean> &field : fields) {
        std::visit(
            [&](auto member) {
                const auto &value = bean.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, QString>)
                    json[field.key] = text(value);
                else if constexpr (std::is_same_v<T, QStringList>)
                    json[field.key] = texts(value);
                else
                    json[field.key] = value;
            },
            field.member);
    }
}

} // namespace bean_json
