/*
 * Turns a failed request into a single NetException value. A caught exception enters through from,
 * which passes a transport failure on to fromTransport. There an answer's status is weighed before
 * the transport's own error, and an error envelope in the body wins over the status table in
 * byStatus.
 */
#include "app/net/net_exception.h"

#include "app/net/net_response.h"
#include "json_input/json_input.h"

#include <nlohmann/json.hpp>

namespace {

const QString unknownText = QStringLiteral("未知错误");

NetException byStatus(int status, const QByteArray &reason)
{
    struct Entry {
        int status;
        bool badRequest;
        const char *msg;
    };
    static constexpr Entry table[] = {
        {400, true, "请求语法错误"},  {401, false, "没有权限"},     {403, false, "服务器拒绝执行"},
        {404, false, "无法连接服务器"}, {405, false, "请求方法被禁止"}, {500, false, "服务器内部错误"},
        {502, false, "无效的请求"},    {503, false, "服务器异常"},    {505, false, "不支持HTTP协议请求"},
    };
    for (const Entry &entry : table) {
        if (entry.status == status) {
            // The result is a NetException by value, so the subclass is sliced off on return. The
            // kind field lives in the base and survives the copy, which is what callers can test.
            if (entry.badRequest)
                return BadRequestException(status, QString::fromUtf8(entry.msg));
            return UnauthorisedException(status, QString::fromUtf8(entry.msg));
        }
    }
    // A status outside the table keeps its number and takes the server's reason phrase, so 418
    // with an empty reason gives code 418 and the unknown text.
    return NetException(status ? std::optional<int>(status) : std::nullopt,
                        reason.isEmpty() ? unknownText : QString::fromUtf8(reason));
}

} // namespace

NetException NetException::unknown()
{
    return NetException(-1, unknownText);
}

NetException NetException::fromTransport(const Transport &transport)
{
    // Status 0 or 2xx falls through to the transport error below, so a 200 whose body timed out is
    // reported as a timeout.
    if (transport.status != 0 && (transport.status < 200 || transport.status > 299)) {
        // Anything but an envelope leaves the status to tell what happened.
        const auto json = JsonInput::parse(transport.body);
        if (json.is_object()) {
            const NetResponse envelope = NetResponse::fromJson(json);
            // Just err 1 is taken from the envelope; err 2 falls back to the status. The symbolic
            // code is set even when it is empty text.
            if (envelope.err == 1)
                return NetException(1, envelope.msg, envelope.code);
        }
        return byStatus(transport.status, transport.reason);
    }
    switch (transport.error) {
    case QNetworkReply::TimeoutError: return BadRequestException(-1, QStringLiteral("响应超时"));
    case QNetworkReply::OperationCanceledError: return BadRequestException(-1, QStringLiteral("请求取消"));
    default: return NetException(-1, transport.errorText.isEmpty() ? unknownText : transport.errorText);
    }
}

NetException NetException::from(std::exception_ptr error)
{
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const NetException &exception) {
        return exception;
    } catch (const Transport &transport) {
        return fromTransport(transport);
    } catch (...) {
        return unknown();
    }
}
