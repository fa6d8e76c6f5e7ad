/*
 * Turns the settings of an SQL source into the forms others take: a bridge connection whose DSN is
 * one URL-shaped string, and a JSON record. The vendor is spelled by two separate tables, the
 * scheme for the DSN and the name for records, and they differ by more than case: Sqlite is
 * "sqlite3" in one and "Sqlite" in the other.
 */
#include "kesql/sql_connection_bean.h"

#include "framing/password_redaction.h"

#include <QUrl>

QString databaseVendorScheme(DatabaseVendor vendor)
{
    switch (vendor) {
    case DatabaseVendor::Postgres:
        return QStringLiteral("postgres");
    case DatabaseVendor::Mysql:
        return QStringLiteral("mysql");
    case DatabaseVendor::SqlServer:
        return QStringLiteral("sqlserver");
    case DatabaseVendor::Sqlite:
        return QStringLiteral("sqlite3");
    case DatabaseVendor::Oracle:
        return QStringLiteral("oracle");
    }
    // A vendor added to the enumeration without a case above ends here, with an empty scheme.
    return {};
}

QString databaseVendorName(DatabaseVendor vendor)
{
    switch (vendor) {
    case DatabaseVendor::Postgres:
        return QStringLiteral("Postgres");
    case DatabaseVendor::Mysql:
        return QStringLiteral("Mysql");
    case DatabaseVendor::SqlServer:
        return QStringLiteral("SqlServer");
    case DatabaseVendor::Sqlite:
        return QStringLiteral("Sqlite");
    case DatabaseVendor::Oracle:
        return QStringLiteral("Oracle");
    }
    return {};
}

SQLConnectionBean SQLConnectionBean::copy(std::optional<QString> newPassword) const
{
    SQLConnectionBean bean = *this;
    // An empty password that is given still replaces the old one; only nullopt keeps it.
    if (newPassword)
        bean.password = *newPassword;
    return bean;
}

KesqltConnection SQLConnectionBean::connection() const
{
    // Percent-encoding leaves ASCII only, so fromLatin1 loses nothing: "a@b:c" becomes
    // "a%40b%3Ac", and the separators added below stay the only bare ones.
    auto enc = [](const QString &part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    return {linkName, databaseVendorScheme(vendor) + QStringLiteral("://") + enc(user) + u':' + enc(password) + u'@'
                          + enc(host) + u':' + enc(port.trimmed()) + u'/' + enc(database)};
}

QString SQLConnectionBean::redact(QString text) const
{
    return redactPassword(std::move(text), password);
}

nlohmann::ordered_json SQLConnectionBean::toJson() const
{
    return {{"vendor", databaseVendorName(vendor).toStdString()},
            {"linkName", linkName.toStdString()},
            {"host", host.toStdString()},
            {"port", port.toStdString()},
            {"user", user.toStdString()},
            {"database", database.toStdString()},
            {"sheets", sheets.toStdString()}};
}
