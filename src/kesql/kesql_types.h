// Wire records of the SQL bridge: JSON-RPC requests and replies, query parts, registered connections.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

// A failure of the SQL bridge (connecting, writing, a broken reply stream, a time-out).
class KesqlException : public std::runtime_error {
public:
    explicit KesqlException(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct RpcError {
    qint64 code = 0;
    QString message;
    nlohmann::ordered_json data;

    // Throws KesqlException when "code" is not an integer or "message" not a text.
    static RpcError fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

struct RequestPayload {
    QString jsonrpc = QStringLiteral("2.0");
    QString id;
    QString method;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();

    static RequestPayload newRequestPayload(nlohmann::ordered_json params, qint64 id, const QString &method);
    nlohmann::ordered_json toJson() const;
};

struct ResponsePayload {
    QString jsonrpc;
    QString id;
    std::optional<nlohmann::ordered_json> result;
    std::optional<RpcError> error;

    // Throws KesqlException when "id" or "jsonrpc" is not a text or the error is malformed.
    static ResponsePayload fromJson(const nlohmann::ordered_json &json);
    // The same, moving the result out of json (query answers can be large).
    static ResponsePayload fromJson(nlohmann::ordered_json &&json);
    nlohmann::ordered_json toJson() const;
    ResponsePayload copy(std::optional<RpcError> newError, std::optional<nlohmann::ordered_json> newResult) const;
};

struct ResponsePayloadWithOpcode {
    ResponsePayload payload;
    quint32 opcode = 0; // 0: last reply to its request; 2: more follow
};

struct KesqltConnection {
    QString name;
    QString dsn;
    bool operator==(const KesqltConnection &) const = default;
};

struct QuerySqlResult {
    QString part; // columns, column_types, data, empty, error
    std::optional<nlohmann::ordered_json> data;
    std::optional<RpcError> error;

    nlohmann::ordered_json toJson() const;
};
