/*
 * Converts between the answer envelope and its JSON form; reading tolerates any JSON value and
 * then leaves the defaults in place.
 */
#include "app/net/net_response.h"

#include "app/net/net_json_extension.h"

#include <nlohmann/json.hpp>

NetResponse NetResponse::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    NetResponse response;
    // An "err" that is there but unreadable counts as 0, as the tolerant integer reader gives it.
    const bool hasErr = json.is_object() && json.contains("err") && !json.at("err").is_null();
    response.err = hasErr ? R::getInt(json, "err") : missingErr;
    response.msg = R::getString(json, "msg");
    response.code = R::getString(json, "code");
    if (json.is_object()) {
        const auto it = json.find("data");
        // A null payload is treated like a missing one, and any other is copied, so the response
        // does not depend on json's lifetime.
        if (it != json.end() && !it->is_null())
            response.data = std::make_shared<const Json>(*it);
    }
    return response;
}

NetResponse::Json NetResponse::toJson() const
{
    Json json = Json::object();
    // All four keys are written, so a missing "err" comes back as -1 and missing data as null.
    json["err"] = err;
    json["msg"] = msg.toStdString();
    json["code"] = code.toStdString();
    json["data"] = data ? *data : Json(nullptr);
    return json;
}
