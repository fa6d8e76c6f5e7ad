// Connection settings of an SQL data source, and the bridge connection built from them.
#pragma once

#include "kesql/kesql_types.h"

#include <QString>

#include <optional>

enum class DatabaseVendor { Postgres, Mysql, SqlServer, Sqlite, Oracle };

class DocBean;

struct SQLConnectionBean {
    DatabaseVendor vendor = DatabaseVendor::Mysql;
    QString linkName;
    QString host;
    QString port;
    QString user;
    QString password;
    QString database;
    QString sheets;

    // The settings of a registered SQL document; the vendor follows its kind (MySQL for a kind without one).
    // Defined by the foundation library, which holds the document records.
    static SQLConnectionBean fromDocBean(const DocBean &doc);

    // A copy holding the given password, or this one's when none is given.
    SQLConnectionBean copy(std::optional<QString> newPassword = std::nullopt) const;
    // Name = link name; DSN = vendor "://" user ":" password "@" host ":" port "/" database, each part
    // percent-encoded so that characters such as @ : / ? in a password cannot change where it connects.
    KesqltConnection connection() const;
    // The DSN with the password left out, for logs.
    QString redact(QString text) const;
    // "vendor" (its name), "linkName", "host", "port", "user", "database", "sheets"; never the password.
    nlohmann::ordered_json toJson() const;
};

QString databaseVendorScheme(DatabaseVendor vendor);
// The vendor's name as records write it: "Postgres", "Mysql", "SqlServer", "Sqlite", "Oracle".
QString databaseVendorName(DatabaseVendor vendor);
