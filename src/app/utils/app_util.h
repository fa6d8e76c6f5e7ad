// The application's data service: the catalogues the server supplies, held for every screen, the pick
// lists of the printer settings.
#pragma once

#include "app/bean/area_bean.h"
#include "app/bean/classification_bean.h"
#include "app/bean/course_bean.h"
#include "app/bean/device_config_bean.h"
#include "app/bean/dict_bean.h"
#include "app/bean/err_locale_bean.h"
#include "app/bean/font_bean.h"
#include "app/bean/font_group_bean.h"
#include "app/bean/icon_bean.h"
#include "app/bean/phone_country_bean.h"
#include "app/bean/print_option_bean.h"
#include "app/bean/shape_bean.h"
#include "app/bean/size_bean.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

// Whether the server answered a catalogue's load in this run; pickers load again while it is false.
struct CatalogueFlags {
    bool symbols = false;
    bool icons = false;
    bool shapes = false;
    bool font_groups = false;
    bool common_url = false;
    bool classifications = false;
    bool areas = false;
};

class AppUtil {
public:
    // Server catalogues; each replaced as a whole, never edited in place.
    static inline QList<IconBean> template_icons;
    static inline QList<IconBean> template_symbols;
    static inline QList<ShapeBean> template_shapes;
    static inline QList<FontGroupBean> font_groups;
    // The fonts of the groups whose files are in the fonts folder, registered with the application.
    static inline QList<FontBean> downloadedFonts;
    static inline QList<FontBean> systemFonts;
    static inline DictBean commonUrlBean;
    static inline CourseBean course_mine;
    // The category tree, its two upper levels flattened, and the industries among them.
    static inline QList<ClassificationBean> classification_structures;
    static inline QList<ClassificationBean> all_classification;
    static inline QList<ClassificationBean> all_industry;
    // Countries with their provinces and cities.
    static inline QList<AreaBean> all_area;
    static inline QList<PhoneCountryBean> all_phone_country;
    // The device-configuration catalogue, in the server's order, and its model names.
    static inline QList<DeviceConfigBean> printer_config;
    static inline QStringList printer_config_names;
    // Nothing fills it; a change of language empties it.
    static inline QList<LocalBean> local_list;

    static inline CatalogueFlags loaded;

    // Where a catalogue now in use came from, by catalogue name ("symbols", "areas" …).
    enum class Source { none, cache, asset, server };
    static inline QMap<QString, Source> sources;

    // Pick lists of the printer settings, rebuilt in the current language by loadPrinterSetting.
    // The printer resolutions printing knows: dots per inch with their dots per millimetre. It has no text to
    // translate and never changes, so the painters of a print job may read it while the language changes.
    static inline const QList<PrintDPIBean> ALLOW_DPI_LIST = {{203, 8}, {300, 12}};
    // Paper types in the order that decides a model's default paper.
    static inline QList<PrintPaperBean> ALLOW_PAPER_LIST = {
        {0, QStringLiteral("GAP"), QString()},
        {1, QStringLiteral("CONTINUE"), QString()},
        {2, QStringLiteral("BLACK_BLOCK"), QString()},
    };
    static inline QList<PrintSpeedBean> ALLOW_SPEED_LIST;
    static inline QList<int> ALLOW_DENSITY_LIST;
    static inline QList<int> ALLOW_LINEDOT_LIST;
    static inline QList<PrintAfterBean> ALLOW_PRINT_AFTER_LIST;
    static inline QList<PrintMethodBean> ALLOW_PRINT_METHOD_LIST;
    static inline QList<PrintVirtualizeBean> ALLOW_PRINT_VIRTUALIZE_LIST;
    static inline QList<PrintDensityBean> ALLOW_ESC_DENSITY_LIST;
    static inline QList<PrintLocationBean> ALLOW_ESC_LOCATION_LIST;

    // A label size in millimetres with its inch values (two decimals) and no id.
    static SizeBean defaultTemplateSize(QSizeF size = QSizeF(0, 0));

    // The computer's description the server expects: compact JSON with "name", "os" and "platform", each
    // left out when empty.
    static QString phoneInfo(const QString &name, const QString &os, const QString &platform);
    // Describes this computer, stores the text and reconfigures the API client.
    static void loadDeviceInfo();

    // Catalogue loads: the local copy or the shipped default at once, then the server's answer silently
    // (only a non-empty answer replaces, sets the flag and is written back). None fails.
    static QFuture<void> loadSymbols();
    static QFuture<void> loadIcons();
    static QFuture<void> loadShapes();
    static QFuture<void> loadFontGroups();
    static QFuture<void> loadAllArea();
    static QFuture<void> loadAllPhoneCountry();
    static QFuture<void> loadDeviceConfig();
    // The name prefixes of the product's Bluetooth printers; the built-in list stays without any other.
    static QFuture<void> loadDevicePrefix();
    // Server first, then the local copy, then the default; stores the first scene.
    static QFuture<void> loadClassifications();
    static QFuture<void> loadCommonUrl();
    // The tutorial link: the server's (errors shown), else the cached, else the default, else empty.
    static QFuture<CourseBean> loadCourse();
    // The downloaded fonts among `groups` (the font groups when none are given): per file in the fonts
    // folder, the first font of the first group whose file name it has, registered once per run. Runs
    // again after every font download.
    static QList<FontBean> loadLocalFonts(const std::optional<QList<FontGroupBean>> &groups = std::nullopt);
    // The machine's fonts; left as they were when the system lists none. Listing them fills the whole font
    // database, so only the font list that shows them asks, when it first opens.
    static void loadSystemFonts();
    // A shipped default "assets/beans/<name>": its JSON, the empty text for an empty file, none when it is
    // missing or not JSON.
    static std::optional<nlohmann::ordered_json> getLocalJson(const QString &name);
    // Where the shipped defaults are read; tests point it at a folder of their own.
    static inline QString assetFolder = QStringLiteral(":/assets/beans/");

    // Builds the pick lists, then loads classifications, icons and symbols; the future ends at once when
    // silent, else when all three have. The system fonts wait for the font list.
    static QFuture<void> loadConfig(bool silence = true);
    // Starts the loads of device configurations, name prefixes, shapes, font groups, phone countries and
    // common links; the future ends when all have.
    static QFuture<void> loadOnceConfig();
    static void loadPrinterSetting();
    // Forgets the catalogues that depend on the language, so the next loads replace them.
    static void resetDataNet();
};
