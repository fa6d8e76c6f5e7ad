// The receiving end of a page stream: one listener on the loopback port a job names, one accepted
// client that proves it is the job's, and the pages it sends, each package answered with one byte.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace bospry {

struct StreamSecrets {
    QByteArray client; // the first package's payload must be exactly this
    QByteArray proof;  // sent back after it, so the client knows it reached this library
};

struct StreamResult {
    QList<QByteArray> pages;
    QString failure; // empty when the last page arrived whole
};

// Listens on 127.0.0.1:port until the job's client has sent its last page, the stream ends or fails.
// Connections that do not open with the client secret are closed without reading further.
StreamResult receivePages(quint16 port, const StreamSecrets &secrets);

// Answers of the stream: 1 goes on, anything else stops the sender.
constexpr char kGoOn = 1;
constexpr char kStop = 0;

} // namespace bospry
