// A plain HTTP client of the local API server for its tests: one request at a time, and uploads made the
// way object storage expects them.
#pragma once

#include "api_server/api_server.h"
#include "json_input/json_input.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace api_test {

using Json = nlohmann::ordered_json;

struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;

    // Read as the application reads answers: an answer that echoes a hundred thousand keys costs the
    // library's own parser seconds with the ordered object's linear look-up.
    Json json() const { return JsonInput::parse(body); }
};

// Sends one request and waits for its answer, at most as long as the suite's other waits (a loaded machine
// may take seconds); a form goes with the reply.
inline Answer fetch(const QString &method, const QString &url, const QByteArray &body = {},
             const QList<QPair<QByteArray, QByteArray>> &headers = {}, QHttpMultiPart *form = nullptr)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    if (!form && method == QLatin1String("POST"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = form ? manager.post(request, form)
                                : manager.sendCustomRequest(request, method.toLatin1(), body);
    if (form)
        form->setParent(reply); // the form must live until the reply is done with it
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->readAll()};
    delete reply;
    return answer;
}

inline QHttpMultiPart *formOf(const QList<QPair<QByteArray, QByteArray>> &fields, const QByteArray &fileName,
                       const QByteArray &content)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
        part.setBody(value);
        form->append(part);
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"file\"; filename=\"" + fileName + "\"");
    file.setBody(content);
    form->append(file);
    return form;
}

// Asks for a ticket as the signed-in holder of `token` and posts the form the way object storage expects
// it; returns the object's address.
inline QString upload(const QString &origin, const QByteArray &fileName, const QByteArray &content,
                      const QByteArray &token)
{
    const Json ticket = fetch(QStringLiteral("POST"), origin + "/api/v1/oss/presigned",
                              R"({"filename":")" + fileName + R"("})", {{"Authorization", token}}).json()["data"];
    QList<QPair<QByteArray, QByteArray>> fields;
    for (const auto &[name, value] : ticket["presigned"].items())
        fields.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value.get<std::string>())});
    fields.append({"key", QByteArray::fromStdString(ticket["key"].get<std::string>())});
    const QString target = QString::fromStdString(ticket["endpoint"].get<std::string>() + "/"
                                                  + ticket["bucket"].get<std::string>());
    const Answer stored = fetch(QStringLiteral("POST"), target, {}, {}, formOf(fields, fileName, content));
    EXPECT_EQ(stored.status, 204) << stored.body.constData();
    return target + "/" + QString::fromStdString(ticket["key"].get<std::string>());
}

// The same as a user of the server's own, made for uploads.
inline QString upload(ApiServer &server, const QByteArray &fileName, const QByteArray &content)
{
    const QString uploader = QStringLiteral("uploader@example.com");
    if (!server.user(uploader))
        server.addUser(uploader);
    return upload(server.origin(), fileName, content, server.issueToken(uploader).toUtf8());
}

} // namespace api_test
