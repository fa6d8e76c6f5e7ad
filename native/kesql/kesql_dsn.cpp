#include "kesql_dsn.h"

#include "framing/password_redaction.h"

#include <QSqlDatabase>
#include <QUrl>

namespace {

QString decodePart(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// ODBC attribute value in braces, closing braces doubled, so ';' or '=' inside stays data.
QString odbcValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

int defaultPort(const QString &vendor)
{
    if (vendor == u"postgres")
        return 5432;
    if (vendor == u"mysql")
        return 3306;
    if (vendor == u"sqlserver")
        return 1433;
    return 0;
}

} // namespace

std::optional<KesqlDsn> KesqlDsn::parse(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<KesqlDsn> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    if (schemeEnd <= 0)
        return fail(QStringLiteral("DSN has no vendor"));
    KesqlDsn dsn;
    dsn.vendor = text.left(schemeEnd);
    static const QStringList vendors = {"postgres", "mysql", "sqlserver", "sqlite3", "oracle"};
    if (!vendors.contains(dsn.vendor))
        return fail(QStringLiteral("unknown DSN vendor: %1").arg(dsn.vendor.left(20)));
    const QString rest = text.mid(schemeEnd + 3);
    const qsizetype at = rest.lastIndexOf(u'@');
    if (at < 0)
        return fail(QStringLiteral("DSN has no user part"));
    const qsizetype slash = rest.indexOf(u'/', at + 1);
    if (slash < 0)
        return fail(QStringLiteral("DSN has no database part"));
    const QString userInfo = rest.left(at);
    const qsizetype colon = userInfo.indexOf(u':');
    dsn.user = decodePart(colon < 0 ? userInfo : userInfo.left(colon));
    dsn.password = colon < 0 ? QString() : decodePart(userInfo.mid(colon + 1));
    const QString hostPort = rest.mid(at + 1, slash - at - 1);
    const qsizetype portColon = hostPort.lastIndexOf(u':');
    dsn.host = decodePart(portColon < 0 ? hostPort : hostPort.left(portColon));
    const QString portText = portColon < 0 ? QString() : hostPort.mid(portColon + 1);
    dsn.database = decodePart(rest.mid(slash + 1));
    if (dsn.vendor != u"sqlite3") {
        if (portText.isEmpty()) {
            dsn.port = defaultPort(dsn.vendor);
        } else {
            bool ok = false;
            dsn.port = portText.toInt(&ok);
            if (!ok || dsn.port < 1 || dsn.port > 65535)
                return fail(QStringLiteral("invalid port: %1 (expected 1-65535)").arg(portText.left(12)));
        }
        if (dsn.host.isEmpty())
            return fail(QStringLiteral("DSN has no host"));
    }
    return dsn;
}

QString KesqlDsn::driverName() const
{
    if (vendor == u"postgres")
        return QStringLiteral("QPSQL");
    if (vendor == u"mysql")
        return QStringLiteral("QMYSQL");
    if (vendor == u"sqlserver")
        return QStringLiteral("QODBC");
    if (vendor == u"sqlite3")
        return QStringLiteral("QSQLITE");
    return {};
}

void KesqlDsn::configure(QSqlDatabase &db) const
{
    constexpr int kConnectTimeoutSeconds = 10;
    if (vendor == u"sqlserver") {
        // QODBC would append user and password unquoted; the whole connection string is built here.
        db.setDatabaseName(QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;"
                                          "TDS_Version=7.4;ClientCharset=UTF-8;")
                               .arg(odbcValue(host))
                               .arg(port)
                               .arg(odbcValue(database), odbcValue(user), odbcValue(password)));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
        return;
    }
    db.setDatabaseName(database);
    if (vendor == u"sqlite3")
        return;
    db.setHostName(host);
    db.setPort(port);
    db.setUserName(user);
    db.setPassword(password);
    if (vendor == u"postgres")
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    else if (vendor == u"mysql")
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
}

QString KesqlDsn::redact(QString text) const
{
    return redactPassword(std::move(text), password);
}
