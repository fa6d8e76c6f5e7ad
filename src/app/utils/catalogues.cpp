#include "app/utils/catalogues.h"

#include "app/generated/app_translation.h"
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
    bool *loaded;
    std::function<void(const QList<Bean> &)> apply;
    std::function<Bean(const Json &)> decode = [](const Json &json) { return Bean::fromJson(json); };
};

// Every element decoded; none when the value is not a list or an element cannot be read.
template <class Bean>
std::optional<QList<Bean>> decodeArray(const Json &json, const std::function<Bean(const Json &)> &decode)
{
    if (!json.is_array())
        return std::nullopt;
    QList<Bean> list;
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
    const auto json = Catalogues::getLocalJson(QString::fromLatin1(asset));
    return json ? decodeArray<Bean>(*json, decode) : std::nullopt;
}

void noteSource(Catalogues &owner, const char *name, Catalogues::Source source)
{
    owner.sources[QString::fromLatin1(name)] = source;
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
QFuture<void> loadCatalogue(Catalogues &owner, Catalogue<Bean> catalogue)
{
    if (catalogue.loaded)
        *catalogue.loaded = false;
    if (const QList<Bean> local = catalogue.readLocal ? catalogue.readLocal() : QList<Bean>(); !local.isEmpty()) {
        catalogue.apply(local);
        noteSource(owner, catalogue.name, Catalogues::Source::cache);
    } else if (const auto shipped = defaultList<Bean>(catalogue.asset, catalogue.decode)) {
        catalogue.apply(*shipped);
        noteSource(owner, catalogue.name, Catalogues::Source::asset);
    }
    return requestList<Bean>(catalogue.path, catalogue.query, catalogue.decode)
        .then(&owner, [&owner, catalogue](std::optional<QList<Bean>> answer) {
            if (!answer || answer->isEmpty())
                return;
            if (catalogue.loaded)
                *catalogue.loaded = true;
            catalogue.apply(*answer);
            noteSource(owner, catalogue.name, Catalogues::Source::server);
            SettingWrite::logged(catalogue.writeLocal(*answer), catalogue.name);
        });
}

QUrlQuery queryOf(const char *name, const char *value)
{
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(value));
    return query;
}

void flatten(Catalogues &owner, const QList<ClassificationBean> &tree)
{
    QList<ClassificationBean> all;
    QList<ClassificationBean> industries;
    const auto add = [&](const ClassificationBean &entry) {
        all.append(entry);
        if (entry.is_industry == 1)
            industries.append(entry);
    };
    for (const ClassificationBean &top : tree) {
        add(top);
        for (const ClassificationBean &child : top.children)
            add(child);
    }
    owner.all_classification.set(all);
    owner.all_industry.set(industries);
}

// Not tr(): inside the class that names QObject::tr, which knows none of these keys.
QString translated(const char *key)
{
    return AppTranslation::text(QString::fromLatin1(key), LocaleUtil::getLocaleCode());
}

QFuture<void> whenAllDone(QList<QFuture<void>> futures)
{
    return QtFuture::whenAll(futures.begin(), futures.end()).then([](const QList<QFuture<void>> &) {});
}

} // namespace

Catalogues &Catalogues::instance()
{
    static Catalogues catalogues;
    return catalogues;
}

std::optional<Json> Catalogues::getLocalJson(const QString &name)
{
    QFile file(assetFolder + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    if (text.isEmpty())
        return Json("");
    Json json = JsonInput::parse(text);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

QFuture<void> Catalogues::loadSymbols()
{
    return loadCatalogue<IconBean>(*this, {"symbols", &CacheUtil::readTemplateSymbols, &CacheUtil::writeTemplateSymbols,
                                    "template_symbols.json", "/api/v1/icon/gather", queryOf("type", "SYMBOL"),
                                    &loaded.symbols,
                                    [this](const QList<IconBean> &list) { template_symbols.set(list); }});
}

QFuture<void> Catalogues::loadIcons()
{
    return loadCatalogue<IconBean>(*this, {"icons", &CacheUtil::readTemplateIcons, &CacheUtil::writeTemplateIcons,
                                    "template_icons.json", "/api/v1/icon/gather", queryOf("type", "EXPRESSION"),
                                    &loaded.icons, [this](const QList<IconBean> &list) { template_icons.set(list); }});
}

QFuture<void> Catalogues::loadShapes()
{
    return loadCatalogue<ShapeBean>(*this, {"shapes", &CacheUtil::readTemplateShapes, &CacheUtil::writeTemplateShapes,
                                     "template_shapes.json", "/api/v1/specification/shapes", {}, &loaded.shapes,
                                     [this](const QList<ShapeBean> &list) { template_shapes.set(list); }});
}

QFuture<void> Catalogues::loadFontGroups()
{
    // The downloaded fonts follow the groups in use, before and after the server answers.
    return loadCatalogue<FontGroupBean>(*this, {"font_groups", &CacheUtil::readFontGroups, &CacheUtil::writeFontGroups,
                                         "font_groups.json", "/api/v1/font/group", {}, &loaded.font_groups,
                                         [this](const QList<FontGroupBean> &list) {
                                             font_groups.set(list);
                                             loadLocalFonts();
                                         }});
}

QFuture<void> Catalogues::loadAllArea()
{
    return loadCatalogue<AreaBean>(*this, {"areas", &CacheUtil::readAllArea, &CacheUtil::writeAllArea, "area.json",
                                    "/api/v1/areas/list", {}, &loaded.areas,
                                    [this](const QList<AreaBean> &list) { all_area.set(list); }});
}

QFuture<void> Catalogues::loadAllPhoneCountry()
{
    return loadCatalogue<PhoneCountryBean>(*this, {"phone_countries", &CacheUtil::readAllPhoneCountry,
                                            &CacheUtil::writeAllPhoneCountry, "phone_country.json",
                                            "/api/v1/areas/countries", {}, nullptr,
                                            [this](const QList<PhoneCountryBean> &list) {
                                                all_phone_country.set(list);
                                            }});
}

QFuture<void> Catalogues::loadDeviceConfig()
{
    const auto apply = [this](const QList<DeviceConfigBean> &list) { printer_config.set(list); };
    return loadCatalogue<DeviceConfigBean>(*this, {"device_config", &CacheUtil::readDeviceConfig,
                                            &CacheUtil::writeDeviceConfig, "device_config.json",
                                            "/api/v1/device/structure", {}, nullptr, apply})
        .then(QCoreApplication::instance(), [this] {
            QStringList names;
            for (const DeviceConfigBean &config : printer_config.get())
                names.append(config.name);
            printer_config_names.set(names);
        });
}

QFuture<void> Catalogues::loadDevicePrefix()
{
    const auto prefix = [](const Json &json) {
        if (!json.is_string())
            throw std::invalid_argument("a name prefix is not a text");
        return QString::fromStdString(json.get<std::string>());
    };
    return loadCatalogue<QString>(*this, {"device_prefix", [] { return AppSettings::devicePrefix.get(); },
                                   [](const QStringList &list) { return AppSettings::devicePrefix.set(list); }, nullptr,
                                   "/api/v1/device-prefix/list", {}, nullptr,
                                   [](const QList<QString> &list) { AttributeTool::ALLOW_NAME = list; }, prefix});
}

QFuture<void> Catalogues::loadClassifications()
{
    loaded.classifications = false;
    const std::function<ClassificationBean(const Json &)> decode = &ClassificationBean::fromJson;
    return requestList<ClassificationBean>("/api/v1/classification/structures", {}, decode)
        .then(&netClient(), [this, decode](std::optional<QList<ClassificationBean>> answer) {
            QList<ClassificationBean> tree;
            if (answer && !answer->isEmpty()) {
                loaded.classifications = true;
                tree = *answer;
                noteSource(*this, "classifications", Source::server);
                SettingWrite::logged(CacheUtil::writeClassifications(*answer), "the classifications");
            } else if (const QList<ClassificationBean> local = CacheUtil::readClassifications(); !local.isEmpty()) {
                tree = local;
                noteSource(*this, "classifications", Source::cache);
            } else if (const auto shipped = defaultList<ClassificationBean>("classification_structures.json", decode)) {
                tree = *shipped;
                noteSource(*this, "classifications", Source::asset);
            } else {
                noteSource(*this, "classifications", Source::none);
            }
            // The flattened lists first, so a screen told of the new tree finds them in step with it.
            flatten(*this, tree);
            classification_structures.set(tree);
            if (tree.isEmpty())
                return;
            const ClassificationBean &first = tree.constFirst();
            const QString scene = first.children.isEmpty() ? first.id : first.children.constFirst().id;
            SettingWrite::logged(AppSettings::sceneFirst.set(scene), "the first scene");
        });
}

QFuture<void> Catalogues::loadCommonUrl()
{
    loaded.common_url = false;
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters = queryOf("code", "urlconfig");
    return netClient()
        .get<DictBean>(QStringLiteral("/api/v1/dictionary/picker"), &DictBean::fromJson, options)
        .then(&netClient(), [this](std::optional<DictBean> answer) {
            if (!answer)
                return;
            loaded.common_url = true;
            commonUrlBean.set(*answer);
            noteSource(*this, "common_url", Source::server);
        });
}

QFuture<CourseBean> Catalogues::loadCourse()
{
    NetClient::Options options;
    options.queryParameters = queryOf("position", "MINE");
    return netClient()
        .get<CourseBean>(QStringLiteral("/api/v1/tutorial/inspect"), &CourseBean::fromJson, options)
        .then(&netClient(), [this](std::optional<CourseBean> answer) {
            CourseBean course;
            if (answer) {
                SettingWrite::logged(CacheUtil::writeCourse(*answer), "the course");
                course = *answer;
                noteSource(*this, "course", Source::server);
            } else if (auto cached = CacheUtil::readCourse()) {
                course = *cached;
                noteSource(*this, "course", Source::cache);
            } else if (const auto shipped = getLocalJson(QStringLiteral("course_mine.json"));
                       shipped && shipped->is_object()) {
                course = CourseBean::fromJson(*shipped);
                noteSource(*this, "course", Source::asset);
            } else {
                noteSource(*this, "course", Source::none);
            }
            course_mine.set(course);
            return course;
        });
}

QList<FontBean> Catalogues::loadLocalFonts(const std::optional<QList<FontGroupBean>> &groups)
{
    const QList<FontGroupBean> &search = groups ? *groups : font_groups.get();
    const QDir folder(CacheHelper::fontsPath());
    QList<FontBean> found;
    if (!folder.exists()) {
        downloadedFonts.set(found);
        return found;
    }
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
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
            FontBean font = *match;
            font.fontDir = folder.path();
            font.loadFontPath(font.fontDir);
            found.append(font);
        }
    }
    downloadedFonts.set(found);
    return found;
}

void Catalogues::loadSystemFonts()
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
        const QString family = QString(entry).remove(maker);
        if (family.isEmpty() || listed.contains(family))
            continue;
        listed.insert(family);
        const auto name = names.constFind(family);
        fonts.append(FontBean::fromSystem(family, name == names.cend() ? std::nullopt : std::optional(*name), family));
    }
    if (!fonts.isEmpty())
        systemFonts.set(fonts);
}

QFuture<void> Catalogues::loadConfig(bool silence)
{
    loadPrinterSetting();
    QList<QFuture<void>> loads{loadClassifications(), loadIcons(), loadSymbols()};
    if (silence)
        return QtFuture::makeReadyFuture();
    return whenAllDone(std::move(loads));
}

QFuture<void> Catalogues::loadOnceConfig()
{
    return whenAllDone({loadDeviceConfig(), loadDevicePrefix(), loadShapes(), loadFontGroups(), loadAllPhoneCountry(),
                        loadCommonUrl()});
}

void Catalogues::resetDataNet()
{
    // The machine's fonts under their names in the new language.
    if (!systemFonts.get().isEmpty())
        loadSystemFonts();
    loaded.icons = false;
    loaded.classifications = false;
    loaded.font_groups = false;
    template_icons.set({});
    font_groups.set({});
    course_mine.set(CourseBean());
}

void Catalogues::loadPrinterSetting()
{
    PrintPickLists lists;
    lists.paper = {
        {0, QStringLiteral("GAP"), translated("paper_gap_paper")},
        {1, QStringLiteral("CONTINUE"), translated("paper_continuous_paper")},
        {2, QStringLiteral("BLACK_BLOCK"), translated("paper_black_mark_paper")},
    };
    // Millimetres per second of each whole inch per second, as the printers' manuals round them.
    static constexpr int speedMm[] = {25, 50, 76, 101, 127, 152, 177, 203, 228, 254, 279, 305};
    for (int value = 1; value <= 12; ++value) {
        lists.speed.append({value, QStringLiteral("%1 inch/s").arg(value),
                            QStringLiteral("%1 mm/s").arg(speedMm[value - 1])});
    }
    for (int density = 1; density <= 15; ++density)
        lists.density.append(density);
    for (int dots = 0; dots <= 10; ++dots)
        lists.lineDot.append(dots);
    lists.printAfter = {
        {0, QStringLiteral("NO_ACTION"), translated("generic_no_action")},
        {1, QStringLiteral("TEAR"), translated("generic_torn_paper")},
        {2, QStringLiteral("CUT"), translated("generic_cut")},
        {3, QStringLiteral("PEEL"), translated("generic_peel_off")},
        {4, QStringLiteral("LINEDOTCUT"), translated("print_paper_after_cut")},
    };
    lists.printMethod = {{0, translated("generic_heat_sensitive")}, {1, translated("generic_hot_transfer")}};
    lists.printVirtualize = {{false, translated("print_solid_line")}, {true, translated("print_dotted_line")}};
    lists.escDensity = {{0, translated("print_low")}, {1, translated("print_middle")}, {2, translated("print_high")}};
    lists.escLocation = {{0, translated("print_location_left")},
                         {1, translated("print_location_center")},
                         {2, translated("print_location_right")}};
    pickLists.set(lists);
}
