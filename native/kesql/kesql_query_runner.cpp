#include "kesql_query_runner.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int kRowsPerPart = 2000;
constexpr qsizetype kBytesPerPart = 512 * 1024;

QString metaTypeName(int metaTypeId)
{
    switch (metaTypeId) {
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("INTEGER");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("BIGINT");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("DOUBLE");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

QString postgresTypeName(int oid)
{
    static const std::map<int, const char *> names = {
        {16, "BOOL"},        {17, "BYTEA"},      {18, "CHAR"},        {19, "NAME"},     {20, "INT8"},
        {21, "INT2"},        {23, "INT4"},       {25, "TEXT"},        {26, "OID"},      {114, "JSON"},
        {700, "FLOAT4"},     {701, "FLOAT8"},    {1042, "BPCHAR"},    {1043, "VARCHAR"}, {1082, "DATE"},
        {1083, "TIME"},      {1114, "TIMESTAMP"}, {1184, "TIMESTAMPTZ"}, {1266, "TIMETZ"}, {1700, "NUMERIC"},
        {2950, "UUID"},      {3802, "JSONB"},
    };
    const auto it = names.find(oid);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

QString mysqlTypeName(int type)
{
    static const std::map<int, const char *> names = {
        {0, "DECIMAL"},  {1, "TINYINT"},  {2, "SMALLINT"}, {3, "INT"},        {4, "FLOAT"},       {5, "DOUBLE"},
        {7, "TIMESTAMP"}, {8, "BIGINT"},  {9, "MEDIUMINT"}, {10, "DATE"},     {11, "TIME"},       {12, "DATETIME"},
        {13, "YEAR"},    {14, "DATE"},    {15, "VARCHAR"}, {16, "BIT"},       {245, "JSON"},      {246, "DECIMAL"},
        {247, "ENUM"},   {248, "SET"},    {249, "BLOB"},   {250, "BLOB"},     {251, "BLOB"},      {252, "BLOB"},
        {253, "VARCHAR"}, {254, "CHAR"},  {255, "GEOMETRY"},
    };
    const auto it = names.find(type);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

// yyyy-MM-dd and HH:mm:ss[.zzz], written directly: the pattern formatter costs more than the fetch.
std::string dateText(const QDate &d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

std::string timeText(const QTime &t)
{
    char buf[32];
    if (t.msec() != 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return buf;
}

std::string cellText(const QVariant &value, bool hexText)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dateText(dt.date()) + ' ' + timeText(dt.time());
    }
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QByteArray:
        return "0x" + value.toByteArray().toHex().toStdString();
    default:
        break;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    return hexText ? utf8.toHex().toStdString() : utf8.toStdString();
}

} // namespace

QString KesqlQueryRunner::typeName(const QString &driver, int typeId, int metaTypeId)
{
    QString name;
    if (driver == u"QPSQL")
        name = postgresTypeName(typeId);
    else if (driver == u"QMYSQL" || driver == u"QMARIADB")
        name = mysqlTypeName(typeId);
    return name.isEmpty() ? metaTypeName(metaTypeId) : name;
}

std::optional<QString> KesqlQueryRunner::run(QSqlDatabase &db, const QString &sql,
                                             const std::function<void(const Part &)> &sendPart)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return query.lastError().text();
    if (!query.isSelect())
        return std::nullopt;

    const QSqlRecord record = query.record();
    const int count = record.count();
    Part columns = Part::array(), types = Part::array();
    std::vector<bool> hexColumn(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        const QString type = typeName(db.driverName(), field.typeID(), field.metaType().id());
        hexColumn[i] = type == u"NAME";
        columns.push_back(field.name().toStdString());
        types.push_back(type.toStdString());
    }
    sendPart(Part{{"part", "columns"}, {"data", std::move(columns)}});
    sendPart(Part{{"part", "column_types"}, {"data", std::move(types)}});

    Part rows = Part::array();
    qsizetype bytes = 0;
    auto flush = [&] {
        if (rows.empty())
            return;
        sendPart(Part{{"part", "data"}, {"data", std::move(rows)}});
        rows = Part::array();
        bytes = 0;
    };
    while (query.next()) {
        Part row = Part::array();
        for (int i = 0; i < count; ++i) {
            std::string text = cellText(query.value(i), hexColumn[i]);
            bytes += qsizetype(text.size()) + 3;
            row.push_back(std::move(text));
        }
        rows.push_back(std::move(row));
        if (rows.size() >= size_t(kRowsPerPart) || bytes >= kBytesPerPart)
            flush();
    }
    flush();
    if (query.lastError().isValid())
        return query.lastError().text();
    return std::nullopt;
}
