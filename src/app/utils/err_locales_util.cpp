/*
 * Brings error texts per locale into the application's translation tables in memory.
 * getErrLocalesData() starts the download; a non-empty answer is written to the cache file and
 * merged, while anything else makes readList() parse what fallbackText() finds. merge() pairs
 * lists and tables by locale code and changes the tables in place.
 */
#include "app/utils/err_locales_util.h"

#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/utils/cache/cache_helper.h"
#include "json_input/json_input.h"

#include <QFile>
#include <QPromise>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QList<ErrLocaleBean> readList(const QString &text)
{
    QList<ErrLocaleBean> list;
    const Json json = JsonInput::parse(text);
    if (!json.is_array())
        return list;
    try {
        for (const Json &entry : json)
            list.append(ErrLocaleBean::fromJson(entry));
    } catch (const std::exception &) {
        // A list holding something other than records is ignored as a whole.
        list.clear();
    }
    return list;
}

// The cached file when it exists (a missing, unreadable or empty one means no texts), else the copy
// shipped with the application.
QString fallbackText()
{
    const QString cached = CacheHelper::getJsonFilePath();
    if (QFile::exists(cached)) {
        QFile file(cached);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QFile asset(QString::fromLatin1(ErrLocalesUtil::assetPath));
    return asset.open(QIODevice::ReadOnly) ? QString::fromUtf8(asset.readAll()) : QString();
}

} // namespace

QFuture<std::optional<QList<ErrLocaleBean>>> ErrLocalesUtil::downloadErrLocalesData()
{
    NetClient::Options options;
    options.showErrorToast = false;
    return netClient()
        .get<QList<ErrLocaleBean>>(QString::fromLatin1(gatherPath),
                                   [](const Json &data) {
                                       QList<ErrLocaleBean> list;
                                       // An answer that is no array is walked as an empty one, so
                                       // it ends as none below.
                                       for (const Json &entry : data.is_array() ? data : Json::array())
                                           list.append(ErrLocaleBean::fromJson(entry));
                                       return list;
                                   },
                                   options)
        .then([](std::optional<QList<ErrLocaleBean>> list) -> std::optional<QList<ErrLocaleBean>> {
            // An empty list counts as a failed download: it must not overwrite the cached texts or
            // keep the caller from falling back to them.
            if (!list || list->isEmpty())
                return std::nullopt;
            Json json = Json::array();
            for (const ErrLocaleBean &locale : *list)
                json.push_back(locale.toJson());
            // This is the path fallbackText() reads, and the array form is what readList()
            // accepts.
            CacheHelper::writeFile(CacheHelper::getJsonFilePath(), CacheHelper::jsonText(json));
            return list;
        });
}

QFuture<void> ErrLocalesUtil::getErrLocalesData()
{
    // Given netClient() as context, the continuation runs in that object's thread, so the tables
    // are changed there and not wherever the download finishes.
    return downloadErrLocalesData().then(&netClient(), [](std::optional<QList<ErrLocaleBean>> downloaded) {
        merge(downloaded ? *downloaded : readList(fallbackText()));
    });
}

void ErrLocalesUtil::merge(const QList<ErrLocaleBean> &locales)
{
    for (AppTranslationTable &table : AppTranslation::translations()) {
        // The first entry with the table's code is used and a later duplicate ignored; a table
        // without an entry keeps its texts.
        const auto found = std::find_if(locales.begin(), locales.end(),
                                        [&](const ErrLocaleBean &locale) { return locale.locale.code == table.code; });
        if (found == locales.end())
            continue;
        // Keys the list lacks survive: a table of a=1, b=2 merged with b=3, c=4 ends as a=1, b=3,
        // c=4.
        for (const I18nsBean &text : found->i18ns)
            table.texts.insert(text.name, text.value);
    }
}

QFuture<void> loadErrLocales()
{
    // The lookup reads AppTranslation's tables themselves, so merged texts apply from here on.
    return ErrLocalesUtil::getErrLocalesData();
}
