// The catalogue loads of AppUtil: one pattern for every catalogue shown from a local copy first.
#include "app/utils/app_util.h"

#include "app/net/net_client.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/system_font_names.h"
#include "json_input/json_input.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// One catalogue: its local copy, its shipped default, its request and where the list goes.
template <class Bean>
struct Catalogue {
    const char *name;
    std::function<QList<Bean>()> readLocal;
    std::function<bool(const QList<Bean> &)> writeLocal;
    // Under "assets/beans/"; none for a catalogue without a default.
    const char *asset;
    const char *path;
    QUrlQuery query;
    // Null for a catalogue without a flag. Otherwise it must outlive the request, because the
    // continuation writes through it; the loads pass the addresses of static members.
    bool *loaded;
    // Can run twice in one load, first with the local or shipped list and then with the server's,
    // so it has to replace what is held and not add to it.
    std::function<void(const QList<Bean> &)> apply;
    // Decodes through the bean's own fromJson unless a load supplies another, as the name prefixes
    // do because their elements are plain texts.
    std::function<Bean(const Json &)> decode = [](const Json &json) { return Bean::fromJson(json); };
};

// Every element decoded; none when the value is not a list or an element cannot be read.
template <class Bean>
std::optional<QList<Bean>> decodeArray(const Json &json, const std::function<Bean(const Json &)> &decode)
{
    if (!json.is_array())
        return std::nullopt;
    QList<Bean> list;
    // One unreadable element gives up the whole list: with ten entries and the seventh broken the
    // result is none, not six. The caller can then keep what it has instead of showing a shortened
    // catalogue.
    try {
        for (const Json &element : json)
            list.append(decode(element));
    } catch (const std::exception &error) {
        qWarning().noquote() << "catalogue entry cannot be read:" << error.what();
        return std::nullopt;
    }
    return list;
}

template <class Bean>
std::optional<QList<Bean>> defaultList(const char *asset, const std::function<Bean(const Json &)> &decode)
{
    if (!asset)
        return std::nullopt;
    const auto json = AppUtil::getLocalJson(QString::fromLatin1(asset));
    return json ? decodeArray<Bean>(*json, decode) : std::nullopt;
}

void noteSource(const char *name, AppUtil::Source source)
{
    AppUtil::sources[QString::fromLatin1(name)] = source;
}

template <class Bean>
QFuture<std::optional<QList<Bean>>> requestList(const char *path, const QUrlQuery &query,
                                                std::function<Bean(const Json &)> decode, bool showErrors = false)
{
    NetClient::Options options;
    options.showErrorToast = showErrors;
    options.queryParameters = query;
    return netClient().get<QList<Bean>>(
        QString::fromLatin1(path),
        [decode = std::move(decode)](const Json &data) {
            // An answer that is not a list of records counts as a failed one.
            return decodeArray<Bean>(data, decode).value();
        },
        options);
}

// The local copy when it has entries, else the shipped default when it is a list; then the server's
// answer, which replaces both only when it has entries, sets the flag and is written back.
template <class Bean>
QFuture<void> loadCatalogue(Catalogue<Bean> catalogue)
{
    // Lowered first: after a failed or empty answer the flag stays false, although a local or
    // shipped list may be on show.
    if (catalogue.loaded)
        *catalogue.loaded = false;
    // With neither a filled local copy nor a readable default, apply is not called here and the
    // list keeps what it held. A local copy without entries counts as no copy, whereas an empty
    // shipped list is applied.
    if (const QList<Bean> local = catalogue.readLocal ? catalogue.readLocal() : QList<Bean>(); !local.isEmpty()) {
        catalogue.apply(local);
        noteSource(catalogue.name, AppUtil::Source::cache);
    } else if (const auto shipped = defaultList<Bean>(catalogue.asset, catalogue.decode)) {
        catalogue.apply(*shipped);
        noteSource(catalogue.name, AppUtil::Source::asset);
    }
    // The catalogue is captured by value, because the continuation can run after this function has
    // returned. Passing netClient() as the context makes it run in that object's thread.
    return requestList<Bean>(catalogue.path, catalogue.query, catalogue.decode)
        .then(&netClient(), [catalogue](std::optional<QList<Bean>> answer) {
            // A failed request and an empty list end the same way: the list, its source and the
            // local copy stay as they are.
            if (!answer || answer->isEmpty())
                return;
            if (catalogue.loaded)
                *catalogue.loaded = true;
            catalogue.apply(*answer);
            noteSource(catalogue.name, AppUtil::Source::server);
            catalogue.writeLocal(*answer);
        });
}

QUrlQuery queryOf(const char *name, const char *value)
{
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(value));
    return query;
}

// Rebuilds both flat lists from the tree, each top entry followed by its children: A with children
// B and C, then D, gives A, B, C, D. Entries whose is_industry is 1 go into both lists. Children
// of children are not visited.
void flatten(const QList<ClassificationBean> &tree)
{
    AppUtil::all_classification.clear();
    AppUtil::all_industry.clear();
    const auto add = [](const ClassificationBean &entry) {
        AppUtil::all_classification.append(entry);
        if (entry.is_industry == 1)
            AppUtil::all_industry.append(entry);
    };
    for (const ClassificationBean &top : tree) {
        add(top);
        for (const ClassificationBean &child : top.children)
            add(child);
    }
}

QFuture<void> whenAllDone(QList<QFuture<void>> futures)
{
    // The combined future finishes once all the loads have finished, and the continuation ignores
    // their results, so one failed load does not cut short the wait for the others.
    return QtFuture::whenAll(futures.begin(), futures.end()).then([](const QList<QFuture<void>> &) {});
}

} // namespace

std::optional<Json> AppUtil::getLocalJson(const QString &name)
{
    QFile file(assetFolder + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // An empty file gives a JSON text instead of none. decodeArray() accepts only a list and
    // loadCourse() only an object, so both treat it as no default.
    if (text.isEmpty())
        return Json("");
    Json json = JsonInput::parse(text);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

QFuture<void> AppUtil::loadSymbols()
{
    // The values follow the order of Catalogue's fields; decode is left out and keeps its default.
    return loadCatalogue<IconBean>({"symbols", &CacheUtil::readTemplateSymbols, &CacheUtil::writeTemplateSymbols,
                                    "template_symbols.json", "/api/v1/icon/gather", queryOf("type", "SYMBOL"),
                                    &loaded.symbols, [](const QList<IconBean> &list) { template_symbols = list; }});
}

QFuture<void> AppUtil::loadIcons()
{
    // Same path as the symbols: only the type in the query tells the two requests apart, and each
    // has its own local copy, flag and list.
    return loadCatalogue<IconBean>({"icons", &CacheUtil::readTemplateIcons, &CacheUtil::writeTemplateIcons,
                                    "template_icons.json", "/api/v1/icon/gather", queryOf("type", "EXPRESSION"),
                                    &loaded.icons, [](const QList<IconBean> &list) { template_icons = list; }});
}

QFuture<void> AppUtil::loadShapes()
{
    return loadCatalogue<ShapeBean>({"shapes", &CacheUtil::readTemplateShapes, &CacheUtil::writeTemplateShapes,
                                     "template_shapes.json", "/api/v1/specification/shapes", {}, &loaded.shapes,
                                     [](const QList<ShapeBean> &list) { template_shapes = list; }});
}

QFuture<void> AppUtil::loadFontGroups()
{
    // The downloaded fonts follow the groups in use, before and after the server answers.
    return loadCatalogue<FontGroupBean>({"font_groups", &CacheUtil::readFontGroups, &CacheUtil::writeFontGroups,
                                         "font_groups.json", "/api/v1/font/group", {}, &loaded.font_groups,
                                         [](const QList<FontGroupBean> &list) {
                                             // Assigned first, because loadLocalFonts() without an
                                             // argument matches the folder against font_groups;
                                             // the other way round it would search the previous
                                             // groups.
                                             font_groups = list;
                                             loadLocalFonts();
                                         }});
}

QFuture<void> AppUtil::loadAllArea()
{
    return loadCatalogue<AreaBean>({"areas", &CacheUtil::readAllArea, &CacheUtil::writeAllArea, "area.json",
                                    "/api/v1/areas/list", {}, &loaded.areas,
                                    [](const QList<AreaBean> &list) { all_area = list; }});
}

QFuture<void> AppUtil::loadAllPhoneCountry()
{
    return loadCatalogue<PhoneCountryBean>({"phone_countries", &CacheUtil::readAllPhoneCountry,
                                            &CacheUtil::writeAllPhoneCountry, "phone_country.json",
                                            "/api/v1/areas/countries", {}, nullptr,
                                            [](const QList<PhoneCountryBean> &list) { all_phone_country = list; }});
}

QFuture<void> AppUtil::loadDeviceConfig()
{
    const auto apply = [](const QList<DeviceConfigBean> &list) { printer_config = list; };
    return loadCatalogue<DeviceConfigBean>({"device_config", &CacheUtil::readDeviceConfig,
                                            &CacheUtil::writeDeviceConfig, "device_config.json",
                                            "/api/v1/device/structure", {}, nullptr, apply})
        .then(QCoreApplication::instance(), [] {
            // Runs once the load has finished, whether or not the server sent a list, and takes
            // the names from whatever printer_config then holds. Clearing first keeps a second
            // load from doubling them.
            printer_config_names.clear();
            for (const DeviceConfigBean &config : printer_config)
                printer_config_names.append(config.name);
        });
}

QFuture<void> AppUtil::loadDevicePrefix()
{
    // The exception is caught in decodeArray(), so one element that is not a text rejects the
    // whole list.
    const auto prefix = [](const Json &json) {
        if (!json.is_string())
            throw std::invalid_argument("a name prefix is not a text");
        return QString::fromStdString(json.get<std::string>());
    };
    // No shipped file and no flag. The stored prefixes, and then the server's, replace
    // AttributeTool::ALLOW_NAME; when there are neither, the names it already holds stay in use
    // for recognising printers.
    return loadCatalogue<QString>({"device_prefix", [] { return AppSettings::devicePrefix.get(); },
                                   [](const QStringList &list) { return AppSettings::devicePrefix.set(list); }, nullptr,
                                   "/api/v1/device-prefix/list", {}, nullptr,
                                   [](const QList<QString> &list) { AttributeTool::ALLOW_NAME = list; }, prefix});
}

QFuture<void> AppUtil::loadClassifications()
{
    loaded.classifications = false;
    const std::function<ClassificationBean(const Json &)> decode = &ClassificationBean::fromJson;
    // Unlike loadCatalogue() this asks the server first and turns to the local copy and then the
    // shipped file only when the answer fails or is empty, so the held tree stays unchanged until
    // the request has finished.
    return requestList<ClassificationBean>("/api/v1/classification/structures", {}, decode)
        .then(&netClient(), [decode](std::optional<QList<ClassificationBean>> answer) {
            if (answer && !answer->isEmpty()) {
                loaded.classifications = true;
                classification_structures = *answer;
                noteSource("classifications", Source::server);
                SettingWrite::logged(CacheUtil::writeClassifications(*answer), "the classifications");
            } else if (const QList<ClassificationBean> local = CacheUtil::readClassifications(); !local.isEmpty()) {
                classification_structures = local;
                noteSource("classifications", Source::cache);
            } else if (const auto shipped = defaultList<ClassificationBean>("classification_structures.json", decode)) {
                classification_structures = *shipped;
                noteSource("classifications", Source::asset);
            } else {
                classification_structures.clear();
                noteSource("classifications", Source::none);
            }
            flatten(classification_structures);
            // constFirst() needs an entry; with an empty tree the stored scene is left alone.
            if (classification_structures.isEmpty())
                return;
            const ClassificationBean &first = classification_structures.constFirst();
            // The scene is the first child of the first top entry, or that entry itself when it
            // has no children: A with children B and C gives B.
            const QString scene = first.children.isEmpty() ? first.id : first.children.constFirst().id;
            SettingWrite::logged(AppSettings::sceneFirst.set(scene), "the first scene");
        });
}

QFuture<void> AppUtil::loadCommonUrl()
{
    loaded.common_url = false;
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters = queryOf("code", "urlconfig");
    return netClient()
        .get<DictBean>(QStringLiteral("/api/v1/dictionary/picker"), &DictBean::fromJson, options)
        .then(&netClient(), [](std::optional<DictBean> answer) {
            // There is no local copy or default to turn to: after a failed request commonUrlBean
            // keeps its value and the flag stays false.
            if (!answer)
                return;
            loaded.common_url = true;
            commonUrlBean = *answer;
            noteSource("common_url", Source::server);
        });
}

QFuture<CourseBean> AppUtil::loadCourse()
{
    // Server first, then the saved copy, then the shipped file and at last an empty course, so
    // each of the four ways hands the caller a course and notes its source.
    NetClient::Options options;
    options.queryParameters = queryOf("position", "MINE");
    return netClient()
        .get<CourseBean>(QStringLiteral("/api/v1/tutorial/inspect"), &CourseBean::fromJson, options)
        .then(&netClient(), [](std::optional<CourseBean> answer) {
            if (answer) {
                SettingWrite::logged(CacheUtil::writeCourse(*answer), "the course");
                course_mine = *answer;
                noteSource("course", Source::server);
            } else if (auto cached = CacheUtil::readCourse()) {
                course_mine = *cached;
                noteSource("course", Source::cache);
            } else if (const auto shipped = getLocalJson(QStringLiteral("course_mine.json"));
                       shipped && shipped->is_object()) {
                course_mine = CourseBean::fromJson(*shipped);
                noteSource("course", Source::asset);
            } else {
                course_mine = CourseBean();
                noteSource("course", Source::none);
            }
            return course_mine;
        });
}

QList<FontBean> AppUtil::loadLocalFonts(const std::optional<QList<FontGroupBean>> &groups)
{
    // Groups passed in serve this search only and font_groups is not changed, but downloadedFonts
    // is replaced by the result in either case.
    const QList<FontGroupBean> &search = groups ? *groups : font_groups;
    const QDir folder(CacheHelper::fontsPath());
    QList<FontBean> found;
    if (!folder.exists()) {
        downloadedFonts = found;
        return found;
    }
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // The file name must equal the entry exactly, upper and lower case included. The first
        // item with that name decides: if it is not a FontBean the cast gives null and the entry
        // is skipped, as is a file that no group lists.
        const auto match = [&]() -> std::shared_ptr<FontBean> {
            for (const FontGroupBean &group : search) {
                for (const LabelTextFontItemPtr &font : group.fonts) {
                    if (font && font->fileName == entry)
                        return std::dynamic_pointer_cast<FontBean>(font);
                }
            }
            return nullptr;
        }();
        if (match) {
            // A copy, so that setting the folder and path does not alter the font inside its
            // group.
            FontBean font = *match;
            font.fontDir = folder.path();
            font.loadFontPath(font.fontDir);
            found.append(font);
        }
    }
    downloadedFonts = found;
    return found;
}

void AppUtil::loadSystemFonts()
{
    // Font enumeration needs the GUI side of Qt; a console run keeps what it had.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QHash<QString, QString> names = SystemFontNames::forLocale(LocaleUtil::currentLocale());
    // Qt lists a family that several makers ship once per maker ("C059 [urw]", "C059 [UKWN]"): the user
    // picks the family once, by its name alone, and Qt finds one of the makers' fonts.
    static const QRegularExpression maker(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QList<FontBean> fonts;
    QSet<QString> listed;
    for (const QString &entry : QFontDatabase::families()) {
        // Both "C059 [urw]" and "C059 [UKWN]" become "C059"; the second is then found in listed
        // and skipped.
        const QString family = QString(entry).remove(maker);
        if (family.isEmpty() || listed.contains(family))
            continue;
        listed.insert(family);
        const auto name = names.constFind(family);
        fonts.append(FontBean::fromSystem(family, name == names.cend() ? std::nullopt : std::optional(*name), family));
    }
    // An empty enumeration leaves the earlier list in place.
    if (!fonts.isEmpty())
        systemFonts = fonts;
}

QFuture<void> AppUtil::loadConfig(bool silence)
{
    loadPrinterSetting();
    // The three loads start while this list is built, so silence does not skip them. It only
    // decides the future: a silent caller gets a finished one at once while the requests go on,
    // and any other caller can wait for all three.
    QList<QFuture<void>> loads{loadClassifications(), loadIcons(), loadSymbols()};
    if (silence)
        return QtFuture::makeReadyFuture();
    return whenAllDone(std::move(loads));
}

QFuture<void> AppUtil::loadOnceConfig()
{
    return whenAllDone({loadDeviceConfig(), loadDevicePrefix(), loadShapes(), loadFontGroups(), loadAllPhoneCountry(),
                        loadCommonUrl()});
}

void AppUtil::resetDataNet()
{
    // The machine's fonts under their names in the new language.
    if (!systemFonts.isEmpty())
        loadSystemFonts();
    // Nothing is requested here. The lists cleared below stay empty until a load applies new ones,
    // and the lowered flags show that the server's lists have not arrived since the reset.
    loaded.icons = false;
    loaded.classifications = false;
    loaded.font_groups = false;
    template_icons.clear();
    local_list.clear();
    font_groups.clear();
    course_mine = CourseBean();
}
