/*
 * Turns one template row into the forms the rest of the program needs: a readable text, a JSON
 * object, a hash and a list of column values to bind. A TemplatesCompanion may leave columns
 * unset, and `columns()` passes on just the ones that are set, so absent and empty are different
 * things here. Both row types share one text form, built from the `shown` overloads. The field
 * names are written out by hand in each form, so a new column has to be added to each of them.
 */
#include "app/utils/cache/db/template_row.h"

#include <QHashFunctions>
#include <QVariant>

#include <nlohmann/json.hpp>

namespace {

QString shown(const QString &value)
{
    return value;
}
QString shown(qint64 value)
{
    return QString::number(value);
}
QString shown(double value)
{
    // Six significant digits, the default of QString::number: 1234.5678 shows as "1234.57", so the
    // text form is not exact.
    return QString::number(value);
}
// Without this overload a bool would convert equally well to qint64 and double, and the call would
// be ambiguous.
QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
// Stays below the overloads above: numbers and bools bring no namespace to search, so the call
// inside finds just what is declared before it.
template <typename T>
QString shown(const std::optional<T> &value)
{
    return value ? shown(*value) : QStringLiteral("absent");
}

// Both forms list every column as "name: value, " inside the class name's brackets.
template <typename Row>
QString textForm(const char *className, const Row &row)
{
    QString text = QLatin1String(className) + QLatin1Char('(');
    const auto add = [&](const char *name, const auto &value) {
        text += QLatin1String(name) + QStringLiteral(": ") + shown(value) + QStringLiteral(", ");
    };
    add("id", row.id);
    add("title", row.title);
    add("fileDir", row.fileDir);
    add("fileName", row.fileName);
    add("fileBookmark", row.fileBookmark);
    add("fileInternal", row.fileInternal);
    add("timestamp", row.timestamp);
    add("width", row.width);
    add("height", row.height);
    add("saveNet", row.saveNet);
    add("saveNetErrorTimes", row.saveNetErrorTimes);
    add("netId", row.netId);
    add("customized", row.customized);
    // The separator of the last column stays, so a text ends like "customized: 0, )".
    return text + QLatin1Char(')');
}

} // namespace

QString Template::toString() const
{
    return textForm("Template", *this);
}

Template::Json Template::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["title"] = title.toStdString();
    json["fileDir"] = fileDir.toStdString();
    json["fileName"] = fileName.toStdString();
    json["fileBookmark"] = fileBookmark.toStdString();
    json["fileInternal"] = fileInternal;
    json["timestamp"] = timestamp;
    json["width"] = width;
    json["height"] = height;
    json["saveNet"] = saveNet;
    json["saveNetErrorTimes"] = saveNetErrorTimes;
    json["netId"] = netId.toStdString();
    json["customized"] = customized;
    return json;
}

size_t qHash(const Template &row, size_t seed) noexcept
{
    return qHashMulti(seed, row.id, row.title, row.fileDir, row.fileName, row.fileBookmark, row.fileInternal,
                      row.timestamp, row.width, row.height, row.saveNet, row.saveNetErrorTimes, row.netId,
                      row.customized);
}

// Sets every column but `id`, which stays absent and is therefore left out of `columns()`.
TemplatesCompanion TemplatesCompanion::insert(const QString &title, const QString &fileDir, const QString &fileName,
                                              const QString &fileBookmark, bool fileInternal, qint64 timestamp,
                                              double width, double height, qint64 saveNet, const QString &netId,
                                              qint64 customized)
{
    TemplatesCompanion row;
    row.title = title;
    row.fileDir = fileDir;
    row.fileName = fileName;
    row.fileBookmark = fileBookmark;
    row.fileInternal = fileInternal;
    row.timestamp = timestamp;
    row.width = width;
    row.height = height;
    row.saveNet = saveNet;
    // A new row starts with no failed uploads counted; the zero is set, not left absent, so it is
    // written with the rest.
    row.saveNetErrorTimes = 0;
    row.netId = netId;
    row.customized = customized;
    return row;
}

QString TemplatesCompanion::toString() const
{
    return textForm("TemplatesCompanion", *this);
}

// An absent title adds no pair, while a title set to a null QString adds ("title", "").
QList<QPair<QString, QVariant>> TemplatesCompanion::columns() const
{
    QList<QPair<QString, QVariant>> list;
    const auto add = [&](const char *name, const auto &value) {
        if (!value)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>) {
            // Qt binds a null text as NULL; the text columns hold the empty text instead.
            list.append({QLatin1String(name), QVariant(value->isNull() ? QStringLiteral("") : *value)});
        } else {
            list.append({QLatin1String(name), QVariant::fromValue(*value)});
        }
    };
    add("id", id);
    add("title", title);
    add("fileDir", fileDir);
    add("fileName", fileName);
    add("fileBookmark", fileBookmark);
    // Kept out of `add` so that the flag is bound as the integer 1 or 0 instead of a bool.
    if (fileInternal)
        list.append({QStringLiteral("fileInternal"), QVariant(*fileInternal ? 1 : 0)});
    add("timestamp", timestamp);
    add("width", width);
    add("height", height);
    add("saveNet", saveNet);
    add("saveNetErrorTimes", saveNetErrorTimes);
    add("netId", netId);
    add("customized", customized);
    return list;
}
