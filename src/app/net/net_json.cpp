/*
 * Backs the list mapping of whole answers with element access and a type check that throws.
 */
#include "app/net/net_json.h"

#include <nlohmann/json.hpp>

std::vector<const NetJson::Json *> NetJson::elements(const Json &value)
{
    // The pointers refer into value, which must outlive them unchanged.
    std::vector<const Json *> list;
    if (value.is_array()) {
        list.reserve(value.size());
        for (const Json &element : value)
            list.push_back(&element);
    }
    return list;
}

void NetJson::requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw NetJsonError(std::string(what) + " is not an object but " + value.type_name());
}
