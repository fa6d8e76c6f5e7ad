// A parsed connection text (vendor://user:password@host:port/database, parts percent-encoded).
#pragma once

#include <QString>

#include <optional>

class QSqlDatabase;

struct KesqlDsn {
    QString vendor; // postgres, mysql, sqlserver, sqlite3, oracle
    QString user;
    QString password;
    QString host;
    int port = 0; // 0: the vendor's default
    QString database;

    // Percent-decodes every part, so no character of a user, password or database name can move the
    // connection to another host or port. Errors never quote the text (it holds the password).
    static std::optional<KesqlDsn> parse(const QString &text, QString *error);

    // The Qt SQL driver for the vendor; empty when there is none.
    QString driverName() const;
    // Sets host, port, credentials and database on a database of driverName().
    void configure(QSqlDatabase &db) const;
    // Removes the password (plain or percent-encoded) from a text meant for a reply or a log.
    QString redact(QString text) const;
};
