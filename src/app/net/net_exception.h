// A failed request as the network client reports it: an answer's status or -1, the message, and the
// envelope's symbolic code where the server sent one inside an error answer.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

class NetException {
public:
    enum class Kind { general, badRequest, unauthorised };

    NetException(std::optional<int> code, QString msg, std::optional<QString> errCode = std::nullopt,
                  Kind kind = Kind::general)
        : code(code), msg(std::move(msg)), errCode(std::move(errCode)), kind(kind)
    {
    }
    virtual ~NetException() = default;

    // What a transport failure of the HTTP client tells: its kind, and the answer where one came.
    struct Transport {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        // 0 when no answer came.
        int status = 0;
        QByteArray reason;
        QByteArray body;
    };

    // The exception a failure is reported as: a NetException as it is, a transport failure by its kind,
    // anything else as an unknown failure.
    static NetException from(std::exception_ptr error);
    static NetException fromTransport(const Transport &transport);
    static NetException unknown();

    std::optional<int> code;
    QString msg;
    std::optional<QString> errCode;
    // Which of the failure classes it is (the answer's kind tells it apart without a cast).
    Kind kind;
};

class BadRequestException : public NetException {
public:
    BadRequestException(int code, QString msg) : NetException(code, std::move(msg), std::nullopt, Kind::badRequest) {}
};

class UnauthorisedException : public NetException {
public:
    UnauthorisedException(int code, QString msg)
        : NetException(code, std::move(msg), std::nullopt, Kind::unauthorised)
    {
    }
};
