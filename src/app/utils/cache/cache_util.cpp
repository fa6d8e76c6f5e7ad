/*
 * Reads and writes the application's settings, records and secrets by converting beans to JSON and
 * handing them to Settings, Credentials or a file. init must run first: it opens the stores,
 * starts loading the secrets and clears documents left by an earlier installation. Preferences and
 * documents answer at once with whether the store took the value, while secrets answer through a
 * future. Lists are changed by reading the whole list, editing it and writing it back, with the
 * newest entry first.
 */
#include "app/utils/cache/cache_util.h"

#include "app/net/net_json_extension.h"
#include "app/utils/app_util.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "json_input/json_input.h"

#include <QLoggingCategory>
#include <QSizeF>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcSettings, "tagwell.settings")

namespace {

using Json = nlohmann::ordered_json;

// Turns the parser's discarded value into none. A JSON null is a value and passes, so callers
// still test the type.
std::optional<Json> parseJson(const QString &text)
{
    Json json = JsonInput::parse(text);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

// Decodes each element of a JSON list; a value that is not a list, or a list with an element its record
// cannot read, is an empty list (logged), so the caller falls back to its defaults.
template <typename Bean>
QList<Bean> decodeList(const std::optional<Json> &json, const QString &what)
{
    QList<Bean> list;
    if (!json || !json->is_array())
        return list;
    try {
        for (const Json &element : *json)
            list.append(Bean::fromJson(element));
    } catch (const std::exception &error) {
        qCWarning(lcSettings).noquote() << what << "holds a record that cannot be read:" << error.what();
        // The records decoded before the bad one are dropped too, so a caller sees either the
        // whole list or an empty one.
        list.clear();
    }
    return list;
}

template <typename List>
Json mapsOf(const List &list)
{
    // Starts as an array so that an empty list is written as [] and not as null.
    Json json = Json::array();
    for (const auto &record : list)
        json.push_back(record.toJson());
    return json;
}

// The member of a per-function key.
QString funMember(AppFun fun)
{
    return appFunName(fun).toUpper();
}

// A template's background travels as Base64 inside its stored map.
void settleBackgroundText(TemplateBean &bean)
{
    // The text is always replaced, so a bean without background data does not keep the text of an
    // earlier one.
    bean.backgroundDataString = bean.backgroundData ? QString::fromLatin1(bean.backgroundData->toBase64()) : QString();
}

// The functions that the three clear methods below go through; values stored for any other
// function are left alone.
constexpr AppFun fillFunctions[] = {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun};

// The folder is not created here: it must exist from CacheHelper::init, or the write gives false.
template <typename Bean>
bool writeCatalogueFile(const QString &path, const QList<Bean> &list)
{
    return CacheHelper::writeFile(path, CacheHelper::jsonText(mapsOf(list))).has_value();
}

// A missing, empty or unparsable file reads as an empty list, so a caller cannot tell these cases
// apart. The path needs a base name that readFile treats as text, as the .txt names below have;
// bytes would also read as empty.
template <typename Bean>
QList<Bean> readCatalogueFile(const QString &path)
{
    const auto content = CacheHelper::readFile(path);
    if (!content || !std::holds_alternative<QString>(*content) || std::get<QString>(*content).isEmpty())
        return {};
    const auto json = parseJson(std::get<QString>(*content));
    if (!json) {
        qCWarning(lcSettings) << "catalogue file" << path << "is not JSON and reads as empty";
        return {};
    }
    return decodeList<Bean>(json, path);
}

} // namespace

void CacheUtil::init(const QString &dataDir, std::unique_ptr<CredentialStore> credentials)
{
    // The stores open first because everything below reads them: the user's id, which names the
    // password entry, and the first-start flags are all preferences.
    if (dataDir.isEmpty())
        CacheHelper::init();
    else
        CacheHelper::initUnder(dataDir);
    CacheDBUtil::init();
    // The store must be installed before the first load. A caller may pass its own; without one
    // the keychain is used.
    Credentials::install(credentials ? std::move(credentials) : std::make_unique<KeychainCredentialStore>());
    // Asked now, answered later: the start goes on once Credentials::loaded() finishes.
    Credentials::load(AppSettings::token.name());
    // Passwords are kept per user, so without a stored user id there is no entry to ask for.
    if (const auto user = getUserData(); user && !user->id.isEmpty())
        Credentials::load(sqlPasswordKey(user->id));
    // Copied once, so isFirstStart gives the same answer through the run until setFirst changes
    // it.
    firstStart_ = AppSettings::first.get();
    // Preferences that could not be read are defaults now, but this is no first start: the documents stay.
    if (!AppSettings::deleteStorage.get()) {
        // The order inside the condition matters: eraseDocuments runs only when the preferences
        // were not moved aside. Setting the flag below then keeps the next start from erasing the
        // documents.
        if (!CacheHelper::preferencesKeptAside() && !CacheHelper::eraseDocuments())
            qCWarning(lcSettings) << "the document store of an earlier installation could not be erased";
        if (!AppSettings::deleteStorage.set(true))
            qCWarning(lcSettings) << "the erased document store could not be noted; it is erased again next start";
    }
}

QStringList CacheUtil::takeKeptAsideFiles()
{
    return CacheHelper::takeKeptAside();
}

// Secrets.
QString CacheUtil::getToken() { return AppSettings::token.get(); }
QFuture<bool> CacheUtil::setToken(const QString &token)
{
    // The future carries the result of the store's write, so a caller that needs to know the token
    // was kept must wait for it.
    return Credentials::setValue(AppSettings::token.name(), token);
}
// Only the token is emptied; the user record and the document passwords are not touched here.
QFuture<bool> CacheUtil::signOut() { return setToken(QString()); }
QString CacheUtil::sqlPasswordKey(const QString &userId) { return AppSettings::sqlPassword.name(userId); }

namespace {

// The signed-in user's id and map of document ids to passwords (empty when nothing is stored); none without
// a signed-in user.
std::optional<std::pair<QString, Json>> storedSqlPasswords()
{
    const QString userId = UserUtil::currentUser().id;
    if (userId.isEmpty())
        return std::nullopt;
    // An empty object in place of none lets writeSqlPassword add the first password without a
    // special case.
    return std::pair(userId, Settings::recordMap(AppSettings::sqlPassword, userId).value_or(Json::object()));
}

} // namespace

std::optional<QString> CacheUtil::readSqlPassword(const QString &documentId)
{
    const auto stored = storedSqlPasswords();
    const std::string id = documentId.toStdString();
    // The tests must stay in this order: indexing a const object with a missing key is undefined,
    // and get throws on a value that is not text.
    if (!stored || !stored->second.contains(id) || !stored->second[id].is_string())
        return std::nullopt;
    return QString::fromStdString(stored->second[id].get<std::string>());
}

// The entry holds all of the user's passwords as one JSON text, so one change rewrites the whole
// map. A password already stored for the document is replaced, and without a signed-in user
// nothing is written and the answer is false.
QFuture<bool> CacheUtil::writeSqlPassword(const QString &documentId, const QString &password)
{
    auto stored = storedSqlPasswords();
    if (!stored)
        return QtFuture::makeReadyFuture(false);
    stored->second[documentId.toStdString()] = password.toStdString();
    return Credentials::setValue(sqlPasswordKey(stored->first), CacheHelper::jsonText(stored->second));
}

QFuture<bool> CacheUtil::removeSqlPassword(const QString &documentId)
{
    auto stored = storedSqlPasswords();
    // Nothing to remove counts as done, so the answer is true without a write, also when no user
    // is signed in.
    if (!stored || stored->second.erase(documentId.toStdString()) == 0)
        return QtFuture::makeReadyFuture(true);
    return Credentials::setValue(sqlPasswordKey(stored->first), CacheHelper::jsonText(stored->second));
}

// Gives the title for a new label: today's date and a two-digit number, stored with a dash and
// returned without it. The number moves on only when newTemplateName is set, so repeated calls
// give the same title until then.
QString CacheUtil::getTemplateName()
{
    constexpr int lastNumber = 99;
    const QString today = TimeUtil::now_yyyyMMdd();
    const QString stored = AppSettings::templateName.get();
    if (!stored.isEmpty()) {
        const QStringList pieces = stored.split(QLatin1Char('-'));
        // Text that is no number converts to 0, which differs from today, so a damaged title
        // starts again at 01.
        if (pieces.first().toLongLong() == today.toLongLong()) {
            if (AppSettings::newTemplateName.get()) {
                const int number = pieces.last().toInt();
                // With D for today's date, D-07 becomes D-08 and is returned as D08; after D-99
                // the count goes back to D-01.
                const int next = number < lastNumber ? number + 1 : 1;
                // The request is used up here, so the next call does not advance the number again.
                SettingWrite::logged(AppSettings::newTemplateName.set(false), "the new-label title's advance");
                const QString name = today + QLatin1Char('-') + QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
                SettingWrite::logged(AppSettings::templateName.set(name), "the new-label title");
            }
            // Read back from the setting, so the advanced and the unchanged case share one exit
            // and the title matches what is stored.
            return AppSettings::templateName.get().remove(QLatin1Char('-'));
        }
        // A new day begins at 01 anyway; a request left from the earlier day would push the next
        // call to 02.
        SettingWrite::logged(AppSettings::newTemplateName.set(false), "the new-label title's advance");
    }
    SettingWrite::logged(AppSettings::templateName.set(today + QStringLiteral("-01")), "the new-label title");
    return today + QStringLiteral("01");
}

// Flags.
bool CacheUtil::isFirstStart() { return firstStart_; }

bool CacheUtil::setFirst()
{
    // The copy for this run is changed along with the stored flag, so isFirstStart answers false
    // at once, even if the store does not take the value.
    firstStart_ = false;
    return AppSettings::first.set(false);
}


QString CacheUtil::funKey(const char *stem, AppFun fun)
{
    // A stem s and a function whose member is M give s_M.
    return QString::fromLatin1(stem) + QLatin1Char('_') + funMember(fun);
}

bool CacheUtil::getFirstUsed(AppFun fun) { return AppSettings::firstUsed.get(funMember(fun)); }
bool CacheUtil::setFirstUsed(AppFun fun) { return AppSettings::firstUsed.set(true, funMember(fun)); }
bool CacheUtil::removeFirstUsed(AppFun fun) { return AppSettings::firstUsed.remove(funMember(fun)); }

bool CacheUtil::clearFirstUsed()
{
    bool removed = true;
    // The removal stands before the "and", so it runs for each function even after one has failed;
    // the result is true only if all succeeded.
    for (AppFun fun : fillFunctions)
        removed = removeFirstUsed(fun) && removed;
    return removed;
}

// Numbers.
UnitType CacheUtil::getUnit()
{
    // -1 stands for nothing stored and falls to the default. The locale's unit is not written
    // back, so it follows the locale until setUnit is called.
    switch (AppSettings::unit.stored().value_or(-1)) {
    case static_cast<int>(UnitType::mm):
        return UnitType::mm;
    case static_cast<int>(UnitType::inch):
        return UnitType::inch;
    default: // nothing stored, or a position no unit has
        return LocaleUtil::getDefaultUnit();
    }
}

bool CacheUtil::setUnit(UnitType unit) { return AppSettings::unit.set(static_cast<int>(unit)); }

// Records in the preference store.
std::optional<UserBean> CacheUtil::getUserData() { return Settings::record<UserBean>(AppSettings::userData); }
bool CacheUtil::setUserData(const UserBean &user) { return Settings::setRecord(AppSettings::userData, user.toJson()); }
bool CacheUtil::removeUserData() { return Settings::remove(AppSettings::userData); }

// Without a stored template it builds a fresh one and does not save it. The title ends in a fixed
// 01 and leaves the counter of getTemplateName alone.
TemplateBean CacheUtil::getTemplate()
{
    constexpr double defaultSideMm = 100;
    if (auto stored = Settings::record<TemplateBean>(AppSettings::labelTemplate))
        return *stored;
    TemplateBean bean;
    bean.title = TimeUtil::now_yyyyMMdd() + QStringLiteral("01");
    bean.type = 0;
    const SizeBean size = AppUtil::defaultTemplateSize(QSizeF(defaultSideMm, defaultSideMm));
    bean.width = size.width;
    bean.height = size.height;
    return bean;
}

// Taken by value so that the background text is settled on a copy and the caller's bean stays as
// it was. Base64 is needed because JSON has no type for raw bytes.
bool CacheUtil::setTemplate(TemplateBean bean)
{
    settleBackgroundText(bean);
    return Settings::setRecord(AppSettings::labelTemplate, bean.toJson());
}

DeviceBean CacheUtil::getCurDevice()
{
    if (auto device = Settings::record<DeviceBean>(AppSettings::curDevice))
        return *device;
    // Without a device record, the text of the printer setting serves for both constructor
    // arguments.
    const QString printer = AppSettings::printer.get();
    return DeviceBean(printer, printer);
}

bool CacheUtil::setCurDevice(const DeviceBean &device)
{
    return Settings::setRecord(AppSettings::curDevice, device.toJson());
}

QList<TemplateBean> CacheUtil::getSceneFirstTemplates()
{
    return Settings::records<TemplateBean>(AppSettings::sceneFirstTemplates);
}

bool CacheUtil::setSceneFirstTemplates(const QList<TemplateBean> &list)
{
    return Settings::setRecords(AppSettings::sceneFirstTemplates, list);
}

QList<BannerBean> CacheUtil::getHomeAds() { return Settings::records<BannerBean>(AppSettings::homeAd); }
bool CacheUtil::setHomeAds(const QList<BannerBean> &banners) { return Settings::setRecords(AppSettings::homeAd, banners); }


std::optional<TemplateBean> CacheUtil::getTemplateFill(AppFun fun)
{
    // The function's member is part of the key, so each function keeps its own template and
    // setting one leaves the others.
    return Settings::record<TemplateBean>(AppSettings::templateFill, funMember(fun));
}

bool CacheUtil::setTemplateFill(const TemplateBean &bean, AppFun fun)
{
    return Settings::setRecord(AppSettings::templateFill, bean.toJson(), funMember(fun));
}

bool CacheUtil::removeTemplateFill(AppFun fun) { return Settings::remove(AppSettings::templateFill, funMember(fun)); }

bool CacheUtil::clearTemplateFill()
{
    bool removed = true;
    for (AppFun fun : fillFunctions)
        removed = removeTemplateFill(fun) && removed;
    return removed;
}

std::optional<TemplateBean> CacheUtil::getVariableTemplate(AppFun fun)
{
    return Settings::record<TemplateBean>(AppSettings::variableTemplate, funMember(fun));
}

bool CacheUtil::setVariableTemplate(const TemplateBean &bean, AppFun fun)
{
    // The parameter is const, so the background text is settled on a copy before it is turned into
    // JSON.
    TemplateBean copy = bean;
    settleBackgroundText(copy);
    return Settings::setRecord(AppSettings::variableTemplate, copy.toJson(), funMember(fun));
}

bool CacheUtil::removeVariableTemplate(AppFun fun)
{
    return Settings::remove(AppSettings::variableTemplate, funMember(fun));
}

bool CacheUtil::clearVariableTemplate()
{
    bool removed = true;
    // As in clearFirstUsed, the removal comes first so that one failure does not stop the rest.
    for (AppFun fun : fillFunctions)
        removed = removeVariableTemplate(fun) && removed;
    return removed;
}

namespace {

// Shared by the symbol and the material icon lists, which differ only in their key.
bool addUsedIcon(Settings::RecordTextsKey key, const IconBean &icon)
{
    QList<IconBean> list = Settings::records<IconBean>(key);
    // An icon already in the list keeps its place and nothing is written; the answer is true
    // because it is stored.
    if (std::any_of(list.begin(), list.end(), [&](const IconBean &entry) { return entry.id == icon.id; }))
        return true;
    // Makes room before the new icon goes in front, so the list does not exceed the limit. Were
    // the limit 3, adding D to A, B, C would cut it to A, B and give D, A, B.
    if (list.size() >= CacheUtil::recentLimit)
        list.resize(CacheUtil::recentLimit - 1);
    list.prepend(icon);
    return Settings::setRecords(key, list);
}

} // namespace

QList<IconBean> CacheUtil::getUsedTemplateSymbols() { return Settings::records<IconBean>(AppSettings::usedSymbols); }
bool CacheUtil::setUsedTemplateSymbol(const IconBean &icon) { return addUsedIcon(AppSettings::usedSymbols, icon); }
QList<IconBean> CacheUtil::getUsedMaterialIcons() { return Settings::records<IconBean>(AppSettings::usedMaterialIcons); }
bool CacheUtil::setUsedMaterialIcon(const IconBean &icon) { return addUsedIcon(AppSettings::usedMaterialIcons, icon); }
bool CacheUtil::removeUsedTemplateSymbols() { return Settings::remove(AppSettings::usedSymbols); }
bool CacheUtil::removeUsedMaterialIcon() { return Settings::remove(AppSettings::usedMaterialIcons); }

// Records in the document store.
QList<ClassificationBean> CacheUtil::readClassifications()
{
    return Settings::maps<ClassificationBean>(AppSettings::classifications);
}

bool CacheUtil::writeClassifications(const QList<ClassificationBean> &list)
{
    return Settings::setMaps(AppSettings::classifications, list);
}

QList<DeviceConfigBean> CacheUtil::readDeviceConfig() { return Settings::maps<DeviceConfigBean>(AppSettings::deviceConfig); }

bool CacheUtil::writeDeviceConfig(const QList<DeviceConfigBean> &list)
{
    return Settings::setMaps(AppSettings::deviceConfig, list);
}

QList<IconBean> CacheUtil::readTemplateSymbols() { return Settings::maps<IconBean>(AppSettings::symbolsIcons); }

bool CacheUtil::writeTemplateSymbols(const QList<IconBean> &list)
{
    return Settings::setMaps(AppSettings::symbolsIcons, list);
}

QList<IconBean> CacheUtil::readTemplateIcons() { return Settings::maps<IconBean>(AppSettings::templateIcons); }
bool CacheUtil::writeTemplateIcons(const QList<IconBean> &list) { return Settings::setMaps(AppSettings::templateIcons, list); }
QList<ShapeBean> CacheUtil::readTemplateShapes() { return Settings::maps<ShapeBean>(AppSettings::symbolsShapes); }

bool CacheUtil::writeTemplateShapes(const QList<ShapeBean> &list)
{
    return Settings::setMaps(AppSettings::symbolsShapes, list);
}

QList<FontGroupBean> CacheUtil::readFontGroups() { return Settings::maps<FontGroupBean>(AppSettings::fontGroups); }
bool CacheUtil::writeFontGroups(const QList<FontGroupBean> &list) { return Settings::setMaps(AppSettings::fontGroups, list); }

std::optional<CourseBean> CacheUtil::readCourse()
{
    const auto stored = Settings::map(AppSettings::courseMine);
    // None means that no course is stored; no default is made up here.
    return stored ? std::optional<CourseBean>(CourseBean::fromJson(*stored)) : std::nullopt;
}

bool CacheUtil::writeCourse(const CourseBean &course) { return Settings::setMap(AppSettings::courseMine, course.toJson()); }

// Gives the keys in stored order, with the printer connected last in front, as writeDevice puts it
// there. The list is kept as JSON text; text that is no list gives no keys, and an element that is
// not a string is skipped while the rest stay.
QStringList CacheUtil::readAllStoredDeviceKeys()
{
    QStringList keys;
    const Settings::TextListTextKey key(AppSettings::deviceList);
    const auto stored = Settings::storedText(key);
    const auto list = stored ? parseJson(*stored) : std::nullopt;
    if (!list || !list->is_array())
        return keys;
    for (const Json &entry : *list) {
        if (entry.is_string())
            keys.append(QString::fromStdString(entry.get<std::string>()));
    }
    return keys;
}

// The key is the one AttributeTool::generateKey makes from the MAC, not the MAC itself.
std::optional<DeviceBean> CacheUtil::readDeviceByKey(const QString &deviceKey)
{
    return Settings::record<DeviceBean>(AppSettings::deviceMap, deviceKey);
}

bool CacheUtil::writeDevice(const DeviceBean &device, bool isConnect)
{
    // Without a MAC there is nothing to build the key from, so such a device is refused before
    // anything is written.
    if (device.mac.isEmpty() || device.name.isEmpty())
        return false;
    const QString deviceKey = AttributeTool::generateKey(device.mac);
    QStringList keys = readAllStoredDeviceKeys();
    // Only a connection changes the order: with A, B, C stored, connecting B gives B, A, C.
    // Removing the key first keeps it from appearing twice. Otherwise the order stays and only the
    // record is renewed.
    if (isConnect) {
        keys.removeAll(deviceKey);
        keys.prepend(deviceKey);
    }
    Json list = Json::array();
    for (const QString &entry : keys)
        list.push_back(entry.toStdString());
    const Settings::TextListTextKey listKey(AppSettings::deviceList);
    // The list is written first, and if it is not taken the record is not written either.
    return Settings::setStoredText(listKey, CacheHelper::jsonText(list))
           && Settings::setRecord(AppSettings::deviceMap, device.toJson(), deviceKey);
}

QList<TemplateBean> CacheUtil::readCustomTemplate() { return Settings::maps<TemplateBean>(AppSettings::templateCustom); }

bool CacheUtil::writeCustomTemplate(TemplateBean bean)
{
    settleBackgroundText(bean);
    QList<TemplateBean> list = readCustomTemplate();
    // Drops the oldest entries at the end so that the list holds at most customTemplateLimit after
    // the new one goes in front. Entries are not compared, so saving the same template twice
    // stores it twice.
    if (list.size() >= customTemplateLimit)
        list.resize(customTemplateLimit - 1);
    list.prepend(bean);
    return Settings::setMaps(AppSettings::templateCustom, list);
}

HomePdfSettingBean CacheUtil::readPdfSetting()
{
    const auto stored = Settings::map(AppSettings::pdfSetting);
    // A null pointer tells fromStored that nothing is stored. The pointer leads into the local
    // value and is good only during this call.
    return HomePdfSettingBean::fromStored(stored ? &*stored : nullptr);
}

bool CacheUtil::writePdfSetting(HomePdfSettingBean bean)
{
    // Runs before toJson so that the stored map holds the values as checkData leaves them. The
    // bean is a copy, so the caller does not see these changes.
    bean.checkData();
    bean.waterDataString = bean.waterData ? QString::fromLatin1(bean.waterData->toBase64()) : QString();
    return Settings::setMap(AppSettings::pdfSetting, bean.toJson());
}

QList<DocBean> CacheUtil::readImportDataSource()
{
    const Settings::RecordMapsTextKey key(AppSettings::importDataSourceRecord);
    const auto stored = Settings::storedText(key);
    // The key's name goes along only for the log line that decodeList writes when a record cannot
    // be read.
    return stored ? decodeList<DocBean>(parseJson(*stored), key.name()) : QList<DocBean>();
}

namespace {

// Writes the list as one JSON text, the form readImportDataSource parses, and replaces what was
// stored.
bool storeImportDataSource(const QList<DocBean> &list)
{
    const Settings::RecordMapsTextKey key(AppSettings::importDataSourceRecord);
    return Settings::setStoredText(key, CacheHelper::jsonText(mapsOf(list)));
}

} // namespace

bool CacheUtil::writeImportDataSource(const DocBean &doc)
{
    QList<DocBean> list = readImportDataSource();
    // Removing the old entry with the same id first means that importing a document again moves it
    // to the front with its new data instead of listing it twice.
    list.removeIf([&](const DocBean &entry) { return entry.id == doc.id; });
    if (list.size() > importDataSourceLimit)
        list.removeLast();
    list.prepend(doc);
    return storeImportDataSource(list);
}

bool CacheUtil::removeImportDataSource(const QStringList &ids)
{
    QList<DocBean> list = readImportDataSource();
    // Ids that match no entry are ignored, and the list is written back even if nothing was
    // removed.
    list.removeIf([&](const DocBean &entry) { return ids.contains(entry.id); });
    return storeImportDataSource(list);
}

// Catalogue files in the beans folder.
QString CacheUtil::allArea() { return CacheHelper::beansPath() + QStringLiteral("/all_area.txt"); }
QString CacheUtil::allPhoneCountry() { return CacheHelper::beansPath() + QStringLiteral("/all_phone_country.txt"); }
bool CacheUtil::writeAllArea(const QList<AreaBean> &list) { return writeCatalogueFile(allArea(), list); }
QList<AreaBean> CacheUtil::readAllArea() { return readCatalogueFile<AreaBean>(allArea()); }

// Replaces the whole file; on failure the answer is false and the earlier catalogue stays
// readable.
bool CacheUtil::writeAllPhoneCountry(const QList<PhoneCountryBean> &list)
{
    return writeCatalogueFile(allPhoneCountry(), list);
}

QList<PhoneCountryBean> CacheUtil::readAllPhoneCountry()
{
    return readCatalogueFile<PhoneCountryBean>(allPhoneCountry());
}

QString CacheUtil::getJsonPath()
{
    return CacheHelper::getJsonFilePath();
}

bool CacheUtil::findJsonPath()
{
    return CacheHelper::findJsonFilePath();
}
