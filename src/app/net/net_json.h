// Mapping of whole JSON answers whose value is a list of records.
#pragma once

#include "app/net/net_json_extension.h"

class NetJson {
public:
    using Json = nlohmann::ordered_json;

    // The elements of a non-empty list; empty for anything else.
    static std::vector<const Json *> elements(const Json &value);

    template <typename Mapper>
    static auto getList(const Json &value, Mapper mapper)
    {
        QList<std::invoke_result_t<Mapper, const Json &>> list;
        for (const Json *element : elements(value))
            list.append(mapper(*element));
        return list;
    }
    // Fails with NetJsonError naming `what` unless the value is an object; records call it first so a
    // list entry of another kind fails the read instead of giving an empty record.
    static void requireObject(const Json &value, const char *what);
};
