// The named settings of the application, each read and written with its own store, form and default, as
// the table in settings_table.h lists them. Readers answer from memory; writers return once the value is
// on disk (true) or could not be stored.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/area_bean.h"
#include "app/bean/banner_bean.h"
#include "app/bean/classification_bean.h"
#include "app/bean/course_bean.h"
#include "app/bean/device_bean.h"
#include "app/bean/device_config_bean.h"
#include "app/bean/doc_bean.h"
#include "app/bean/font_group_bean.h"
#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/icon_bean.h"
#include "app/bean/phone_country_bean.h"
#include "app/bean/shape_bean.h"
#include "app/bean/template_bean.h"
#include "app/bean/user_bean.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/settings.h"
#include "app/utils/unit_type.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The settings that carry more than their row in the table (a computed default, a bean, a list kept in
// order) and the catalogue files. A plain setting is read and
// written through its accessor in AppSettings (settings.h).
class CacheUtil {
public:
    static constexpr int customTemplateLimit = 20;
    // Adding a data source drops the last one first only when more than this many are held, so the list
    // keeps up to one more.
    static constexpr int importDataSourceLimit = 10;

    // Start-up: opens the stores and folders (under `dataDir` when given, as "--data DIR" asks), the
    // credential store (the desktop's service when none is given), asks it for the secrets of the signed-in
    // user without waiting (Credentials::loaded() says when they are in), loads the first-start flag and
    // erases the document store once per installation.
    static void init(const QString &dataDir = QString(), std::unique_ptr<CredentialStore> credentials = nullptr);

    // Secrets, kept only in the credential store.
    static QString getToken();
    // Each answers once the credential service (or the secrets file) holds the change.
    static QFuture<bool> setToken(const QString &token);
    static QFuture<bool> signOut();
    // The password the signed-in user remembered for the SQL connection of a cloud document.
    static std::optional<QString> readSqlPassword(const QString &documentId);
    // False at once when nobody is signed in.
    static QFuture<bool> writeSqlPassword(const QString &documentId, const QString &password);
    // Forgets the document's password, so a password the user chose not to keep does not stay behind.
    static QFuture<bool> removeSqlPassword(const QString &documentId);
    // The entry name of a user's SQL passwords.
    static QString sqlPasswordKey(const QString &userId);

    // The proposed title of a new label: today's date (yyyyMMdd) and a number counting 01..99 per day,
    // advanced once after each save under the proposed title.
    static QString getTemplateName();

    // Flags.
    // The first-start flag of this run, loaded by init.
    static bool isFirstStart();
    // The stores and databases found unreadable and moved aside since the last call (at start: the
    // preferences, the documents, the template database), so the user is told once.
    static QStringList takeKeptAsideFiles();
    // Ends the first start of this run too.
    [[nodiscard]] static bool setFirst();
    // The per-function key: the stem, "_" and the function's name in upper case.
    static QString funKey(const char *stem, AppFun fun);
    static bool getFirstUsed(AppFun fun);
    [[nodiscard]] static bool setFirstUsed(AppFun fun);
    [[nodiscard]] static bool removeFirstUsed(AppFun fun);
    // False when one of them could not be removed.
    [[nodiscard]] static bool clearFirstUsed();

    // Numbers.
    // The chosen length unit, or the current locale's default when none was chosen.
    static UnitType getUnit();
    [[nodiscard]] static bool setUnit(UnitType unit);

    // Records in the preference store.
    static std::optional<UserBean> getUserData();
    [[nodiscard]] static bool setUserData(const UserBean &user);
    [[nodiscard]] static bool removeUserData();
    static TemplateBean getTemplate();
    [[nodiscard]] static bool setTemplate(TemplateBean bean);
    // The current printer of the last run (CurrentPrinter holds the one of this run).
    static DeviceBean getCurDevice();
    [[nodiscard]] static bool setCurDevice(const DeviceBean &device);
    static QList<TemplateBean> getSceneFirstTemplates();
    [[nodiscard]] static bool setSceneFirstTemplates(const QList<TemplateBean> &templates);
    static QList<BannerBean> getHomeAds();
    [[nodiscard]] static bool setHomeAds(const QList<BannerBean> &banners);
    static std::optional<TemplateBean> getTemplateFill(AppFun fun);
    [[nodiscard]] static bool setTemplateFill(const TemplateBean &bean, AppFun fun);
    [[nodiscard]] static bool removeTemplateFill(AppFun fun);
    // False when one of them could not be removed.
    [[nodiscard]] static bool clearTemplateFill();
    static std::optional<TemplateBean> getVariableTemplate(AppFun fun);
    [[nodiscard]] static bool setVariableTemplate(const TemplateBean &bean, AppFun fun);
    [[nodiscard]] static bool removeVariableTemplate(AppFun fun);
    // False when one of them could not be removed.
    [[nodiscard]] static bool clearVariableTemplate();
    [[nodiscard]] static bool removeUsedTemplateSymbols();
    [[nodiscard]] static bool removeUsedMaterialIcon();

    // Recently used symbols and material icons, newest first, at most recentLimit; a known id changes nothing.
    static QList<IconBean> getUsedTemplateSymbols();
    [[nodiscard]] static bool setUsedTemplateSymbol(const IconBean &icon);
    static QList<IconBean> getUsedMaterialIcons();
    [[nodiscard]] static bool setUsedMaterialIcon(const IconBean &icon);
    static constexpr int recentLimit = 20;

    // Records in the document store.
    // Catalogues as the server last gave them; empty when absent or not a list.
    static QList<IconBean> readTemplateSymbols();
    [[nodiscard]] static bool writeTemplateSymbols(const QList<IconBean> &list);
    static QList<IconBean> readTemplateIcons();
    [[nodiscard]] static bool writeTemplateIcons(const QList<IconBean> &list);
    static QList<ShapeBean> readTemplateShapes();
    [[nodiscard]] static bool writeTemplateShapes(const QList<ShapeBean> &list);
    static QList<FontGroupBean> readFontGroups();
    [[nodiscard]] static bool writeFontGroups(const QList<FontGroupBean> &list);
    static std::optional<CourseBean> readCourse();
    [[nodiscard]] static bool writeCourse(const CourseBean &course);
    // Printers connected before, under the MD5 of their address; the most recently connected first.
    // With `isConnect` the device moves to the front of the list; without, it is stored without being
    // listed. CurrentPrinter::remember makes it current as well.
    [[nodiscard]] static bool writeDevice(const DeviceBean &device, bool isConnect = false);
    static std::optional<DeviceBean> readDeviceByKey(const QString &key);
    static QStringList readAllStoredDeviceKeys();
    static QList<ClassificationBean> readClassifications();
    [[nodiscard]] static bool writeClassifications(const QList<ClassificationBean> &list);
    static QList<DeviceConfigBean> readDeviceConfig();
    [[nodiscard]] static bool writeDeviceConfig(const QList<DeviceConfigBean> &list);
    // Custom label sizes, newest first; equal records are kept twice.
    static QList<TemplateBean> readCustomTemplate();
    [[nodiscard]] static bool writeCustomTemplate(TemplateBean bean);
    static HomePdfSettingBean readPdfSetting();
    [[nodiscard]] static bool writePdfSetting(HomePdfSettingBean bean);
    // Recently imported data sources, newest first, one per document id.
    static QList<DocBean> readImportDataSource();
    [[nodiscard]] static bool writeImportDataSource(const DocBean &doc);
    [[nodiscard]] static bool removeImportDataSource(const QStringList &ids);

    // Catalogue files in the beans folder.
    static QString allArea();
    static QString allPhoneCountry();
    [[nodiscard]] static bool writeAllArea(const QList<AreaBean> &list);
    static QList<AreaBean> readAllArea();
    [[nodiscard]] static bool writeAllPhoneCountry(const QList<PhoneCountryBean> &list);
    static QList<PhoneCountryBean> readAllPhoneCountry();

    static QString getJsonPath();
    static bool findJsonPath();

private:
    static inline bool firstStart_ = true;
};
