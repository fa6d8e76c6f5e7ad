// The server's answer envelope {"err", "msg", "code", "data"}, read before any record inside it.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class NetResponse {
public:
    using Json = nlohmann::ordered_json;

    // An answer without "err" is no success: -1 tells it apart from any code the server sends.
    static constexpr qint64 missingErr = -1;

    static NetResponse fromJson(const Json &json);
    Json toJson() const;

    bool failure() const { return err != 0; }

    qint64 err = missingErr;
    QString msg;
    // A symbolic code such as "KICK_OUT" or "NAME_REPEAT".
    QString code;
    // The payload as it came; none when the answer had no "data" or it was null.
    std::shared_ptr<const Json> data;
};

// How an operation ended for the screen that started it: `other` when a message was already shown or the
// user cancelled, so the screen shows nothing more.
enum class NetResponseAction { success, failure, other };
