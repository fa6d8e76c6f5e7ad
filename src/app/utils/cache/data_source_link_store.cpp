/*
 * Keeps one JSON object on disk that maps each label file's path to the document, sheet and rows
 * it was bound to. Edits go through change(), which reads the whole object, lets a callback alter
 * it and say whether anything changed, then rewrites or removes the file. Nothing is held between
 * calls, so each one sees what the file contains at that moment. readStore() tells a file that is
 * out of reach, which blocks edits, from a damaged one, which is moved aside so that work goes on
 * from an empty object.
 */
#include "app/utils/cache/data_source_link_store.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/folder_sync.h"
#include "app/utils/locale_text_util.h"
#include "json_input/json_input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>

Q_LOGGING_CATEGORY(lcLinks, "tagwell.cache")

namespace {

using Json = nlohmann::ordered_json;

// The path is made absolute and cleaned as text, so "/a/b/../c" and "/a/c" share one link.
// Symbolic links are not resolved, and a relative path depends on the current directory.
QString keyOf(const QString &labelFile)
{
    return QDir::cleanPath(QFileInfo(labelFile).absoluteFilePath());
}

// The store as the file holds it. `readable` false: the file is there but could not be used, and could not be
// moved aside either, so nothing may be written over it.
struct Stored {
    Json links = Json::object();
    bool readable = true;
    QString why;
};

// Told once per file moved aside, without waiting for the answer: the links of every label are in it.
void tellKeptAside(const QString &aside)
{
    const QString message = LocaleTextUtil::text(QStringLiteral("hint_data_source_links_unreadable"))
                                .replace(QStringLiteral("%s"), QDir::toNativeSeparators(aside));
    (void)AppOverlay::showMessage(LocaleTextUtil::text(QStringLiteral("generic_tip")), message, QString(),
                                  LocaleTextUtil::text(QStringLiteral("generic_sure")));
}

// A missing file counts as an empty, readable store. Callers that write must check `readable`
// first, because `links` is an empty object in the unreadable case too.
Stored readStore()
{
    const QString path = DataSourceLinkStore::path();
    QFile file(path);
    if (!file.exists())
        return {};
    Stored stored;
    if (!file.open(QIODevice::ReadOnly)) {
        // Not damaged, only out of reach for now (its folder or its rights): left as it is.
        stored.readable = false;
        stored.why = file.errorString();
        qCWarning(lcLinks).noquote() << "the data-source links in" << path << "cannot be opened:" << stored.why;
        return stored;
    }
    const QByteArray bytes = file.readAll();
    const bool complete = file.error() == QFileDevice::NoError;
    file.close();
    QString why = complete ? QString() : file.errorString();
    // After a read error the bytes may be cut short, so they are not parsed; the discarded value
    // sends them down the same path as damaged text.
    Json json = complete ? JsonInput::parse(bytes, &why) : Json(Json::value_t::discarded);
    if (complete && !json.is_discarded() && json.is_object()) {
        stored.links = std::move(json);
        return stored;
    }
    if (why.isEmpty())
        why = QStringLiteral("not a JSON object");
    qCWarning(lcLinks).noquote() << "the data-source links in" << path << "cannot be read:" << why;
    const std::optional<QString> aside = CacheHelper::keepAside(path, QStringLiteral("The data-source links"));
    if (!aside) {
        stored.readable = false;
        stored.why = why;
        return stored;
    }
    // The damaged file is out of the way by now, so the empty store returned here is readable and
    // the next change may write a new file under the old name.
    tellKeptAside(*aside);
    return stored;
}

// Reads, changes and writes the store whole; an unchanged store is not written. A store left empty is
// removed, so a signed-out computer keeps no document names.
std::optional<QString> change(const std::function<bool(Json &links)> &changed)
{
    Stored stored = readStore();
    if (!stored.readable)
        return stored.why;
    // The callback's false means success with nothing to do: the file is neither written nor
    // removed.
    if (!changed(stored.links))
        return std::nullopt;
    const QString path = DataSourceLinkStore::path();
    if (stored.links.empty()) {
        // A file that is already gone counts as removed, for instance when readStore() has just
        // moved it aside.
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 could not be removed").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    CacheHelper::createDirectory(QFileInfo(path).absolutePath());
    if (!writeWhole(path, QByteArray::fromStdString(stored.links.dump())))
        return QStringLiteral("%1 could not be written").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

Json toJson(const DataSourceLink &link)
{
    Json sheets = Json::array();
    for (const QString &sheet : link.allSheets)
        sheets.push_back(sheet.toStdString());
    Json rows = Json::array();
    for (int row : link.rows)
        rows.push_back(row);
    return Json{{"doc", link.docBean.toJson()},
                {"sheet", link.sheetName.toStdString()},
                {"sheets", std::move(sheets)},
                {"rows", std::move(rows)}};
}

// All four members must be there with the right type, or the link counts as absent. The caller
// then sees no link rather than a half-filled one.
std::optional<DataSourceLink> fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto doc = json.find("doc");
    const auto sheet = json.find("sheet");
    const auto sheets = json.find("sheets");
    const auto rows = json.find("rows");
    if (doc == json.end() || !doc->is_object() || sheet == json.end() || !sheet->is_string() || sheets == json.end() ||
        !sheets->is_array() || rows == json.end() || !rows->is_array())
        return std::nullopt;
    DataSourceLink link;
    try {
        link.docBean = DocBean::fromJson(*doc);
    } catch (const std::exception &error) {
        qCWarning(lcLinks) << "a kept data-source link names no document:" << error.what();
        return std::nullopt;
    }
    link.sheetName = QString::fromStdString(sheet->get<std::string>());
    for (const Json &name : *sheets) {
        if (name.is_string())
            link.allSheets << QString::fromStdString(name.get<std::string>());
    }
    for (const Json &row : *rows) {
        // The range is checked before narrowing to int, so 2147483648 is refused instead of
        // wrapping. One bad position voids the whole link, while a sheet name that is not text is
        // merely left out.
        if (!row.is_number_integer() || row.get<std::int64_t>() < 0 || row.get<std::int64_t>() > INT_MAX)
            return std::nullopt;
        link.rows << int(row.get<std::int64_t>());
    }
    return link;
}

} // namespace

QString DataSourceLinkStore::path()
{
    return QDir(CacheHelper::filePath()).filePath(QStringLiteral("data_source_links.json"));
}

std::optional<QString> DataSourceLinkStore::remember(const QString &labelFile, const std::optional<DataSourceLink> &link)
{
    const std::string key = keyOf(labelFile).toStdString();
    return change([&](Json &links) {
        if (link) {
            links[key] = toJson(*link);
            return true;
        }
        // Forgetting a label that has no link reports no change, so the file is not rewritten.
        return links.erase(key) > 0;
    });
}

std::optional<QString> DataSourceLinkStore::follow(const QString &oldFile, const QString &newFile)
{
    const std::string from = keyOf(oldFile).toStdString();
    const std::string to = keyOf(newFile).toStdString();
    if (from == to)
        return std::nullopt;
    return change([&](Json &links) {
        const auto found = links.find(from);
        if (found == links.end())
            return links.erase(to) > 0; // whatever was kept under the new name belonged to a file now gone
        // The value is moved out before the erase, because ordered_json keeps its members in a
        // vector and erasing one invalidates `found`. The assignment below replaces any link
        // already kept under the new name.
        Json link = std::move(*found);
        links.erase(from);
        links[to] = std::move(link);
        return true;
    });
}

std::optional<QString> DataSourceLinkStore::forget(const QString &labelFile)
{
    const std::string key = keyOf(labelFile).toStdString();
    return change([&](Json &links) { return links.erase(key) > 0; });
}

std::optional<QString> DataSourceLinkStore::forgetMissing()
{
    return change([](Json &links) {
        // The survivors are collected in a new object, since erasing from `links` inside the loop
        // would invalidate the iterator. Moving values out is harmless even when nothing is
        // dropped, as `links` takes `kept` back.
        Json kept = Json::object();
        for (auto at = links.begin(); at != links.end(); ++at) {
            if (QFileInfo::exists(QString::fromStdString(at.key())))
                kept[at.key()] = std::move(at.value());
        }
        const bool dropped = kept.size() != links.size();
        links = std::move(kept);
        return dropped;
    });
}

std::optional<QString> DataSourceLinkStore::forgetAll()
{
    return change([](Json &links) {
        const bool dropped = !links.empty();
        links = Json::object();
        return dropped;
    });
}

std::optional<DataSourceLink> DataSourceLinkStore::recall(const QString &labelFile)
{
    if (labelFile.isEmpty())
        return std::nullopt;
    const Stored stored = readStore();
    // An unreadable store has no links, so the lookup simply misses. Even this read can move a
    // damaged file aside and tell the user, because it goes through readStore().
    const auto found = stored.links.find(keyOf(labelFile).toStdString());
    return found == stored.links.end() ? std::nullopt : fromJson(*found);
}
