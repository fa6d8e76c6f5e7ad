// The receiving end of a page stream: one listener on the loopback port a job names, one accepted
// client of this library's own user, and the pages it sends, each package answered with one byte.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace bospry {

struct StreamResult {
    QList<QByteArray> pages;
    QString failure; // empty when the last page arrived whole
};

// Listens on 127.0.0.1:port until the job's client has sent its last page, the stream ends or fails.
// Connections from other users' programs are closed without a byte read. Each whole page is also handed
// to `arrived` as soon as its last package is in, while the stream goes on.
StreamResult receivePages(quint16 port, const std::function<void(const QByteArray &page)> &arrived = {});

// Answers of the stream: 1 goes on, anything else stops the sender.
constexpr char kGoOn = 1;
constexpr char kStop = 0;

} // namespace bospry
