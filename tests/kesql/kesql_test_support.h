// Helpers for the SQL bridge tests: awaiting futures on the event loop, the test database servers.
#pragma once

#include "kesql/sql_connection_bean.h"

#include <QFile>
#include <QFuture>
#include <QHash>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kesql_test {

// Runs the event loop until the future is done; fails the test after timeoutMs.
template <typename T>
T await(QFuture<T> future, int timeoutMs = 60000)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
        throw std::runtime_error("future did not finish in time");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// The error text of a future that failed, or none when it succeeded.
template <typename T>
std::optional<QString> failure(QFuture<T> future, int timeoutMs = 60000)
{
    try {
        await(future, timeoutMs);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// A port the system just handed out, so parallel test processes do not all start on the same one.
inline quint16 ephemeralPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The servers that db_servers.sh started (KEY=value lines of servers.env).
class DbServers {
public:
    explicit DbServers(const QString &stateDir)
    {
        QFile file(stateDir + QStringLiteral("/servers.env"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                m_values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    }
    bool has(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }

    SQLConnectionBean bean(DatabaseVendor vendor, const QString &linkName) const
    {
        SQLConnectionBean bean;
        bean.vendor = vendor;
        bean.linkName = linkName;
        bean.host = QStringLiteral("127.0.0.1");
        bean.port = value(vendor == DatabaseVendor::Postgres ? QStringLiteral("KESQL_PG_PORT")
                                                             : QStringLiteral("KESQL_MY_PORT"));
        bean.user = value(QStringLiteral("KESQL_DB_USER"));
        bean.password = value(QStringLiteral("KESQL_DB_PASSWORD"));
        bean.database = value(QStringLiteral("KESQL_DB_NAME"));
        return bean;
    }

private:
    QHash<QString, QString> m_values;
};

} // namespace kesql_test
