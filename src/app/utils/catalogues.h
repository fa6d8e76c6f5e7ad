// The catalogues the server supplies, held for every screen: material icons, symbols, label shapes, font
// groups with the fonts found on the machine and downloaded, common links, the tutorial link, categories,
// areas, phone countries, device configurations and the pick lists of the printer settings. Each is shown
// at once from its local copy or its shipped default, then replaced by the server's answer. One per
// application; a screen that shows a catalogue follows it through changed().
#pragma once

#include "app/bean/area_bean.h"
#include "app/bean/classification_bean.h"
#include "app/bean/course_bean.h"
#include "app/bean/device_config_bean.h"
#include "app/bean/dict_bean.h"
#include "app/bean/font_bean.h"
#include "app/bean/font_group_bean.h"
#include "app/bean/icon_bean.h"
#include "app/bean/phone_country_bean.h"
#include "app/bean/print_option_bean.h"
#include "app/bean/shape_bean.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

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

// The pick lists of the printer settings, in the current language.
struct PrintPickLists {
    // Paper types in the order that decides a model's default paper.
    QList<PrintPaperBean> paper = {
        {0, QStringLiteral("GAP"), QString()},
        {1, QStringLiteral("CONTINUE"), QString()},
        {2, QStringLiteral("BLACK_BLOCK"), QString()},
    };
    QList<PrintSpeedBean> speed;
    QList<int> density;
    QList<int> lineDot;
    QList<PrintAfterBean> printAfter;
    QList<PrintMethodBean> printMethod;
    QList<PrintVirtualizeBean> printVirtualize;
    QList<PrintDensityBean> escDensity;
    QList<PrintLocationBean> escLocation;
};

class Catalogues : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        icons,
        symbols,
        shapes,
        fontGroups,
        downloadedFonts,
        systemFonts,
        commonUrl,
        course,
        classifications,
        allClassifications,
        industries,
        areas,
        phoneCountries,
        deviceConfigs,
        deviceConfigNames,
        pickLists,
    };
    Q_ENUM(Kind)

    // One catalogue: read by any screen, replaced only as a whole, and each replacement told once.
    template <class T>
    class Held {
    public:
        Held(Catalogues *owner, Kind kind, T initial = T()) : owner_(owner), kind_(kind), value_(std::move(initial)) {}
        const T &get() const { return value_; }
        void set(T value)
        {
            value_ = std::move(value);
            emit owner_->changed(kind_);
        }

    private:
        Catalogues *owner_;
        Kind kind_;
        T value_;
    };

    static Catalogues &instance();

    Held<QList<IconBean>> template_icons{this, Kind::icons};
    Held<QList<IconBean>> template_symbols{this, Kind::symbols};
    Held<QList<ShapeBean>> template_shapes{this, Kind::shapes};
    Held<QList<FontGroupBean>> font_groups{this, Kind::fontGroups};
    // The fonts of the groups whose files are in the fonts folder, registered with the application.
    Held<QList<FontBean>> downloadedFonts{this, Kind::downloadedFonts};
    Held<QList<FontBean>> systemFonts{this, Kind::systemFonts};
    Held<DictBean> commonUrlBean{this, Kind::commonUrl};
    Held<CourseBean> course_mine{this, Kind::course};
    // The category tree, its two upper levels flattened, and the industries among them.
    Held<QList<ClassificationBean>> classification_structures{this, Kind::classifications};
    Held<QList<ClassificationBean>> all_classification{this, Kind::allClassifications};
    Held<QList<ClassificationBean>> all_industry{this, Kind::industries};
    // Countries with their provinces and cities.
    Held<QList<AreaBean>> all_area{this, Kind::areas};
    Held<QList<PhoneCountryBean>> all_phone_country{this, Kind::phoneCountries};
    // The device-configuration catalogue, in the server's order, and its model names.
    Held<QList<DeviceConfigBean>> printer_config{this, Kind::deviceConfigs};
    Held<QStringList> printer_config_names{this, Kind::deviceConfigNames};
    // Rebuilt in the current language by loadPrinterSetting.
    Held<PrintPickLists> pickLists{this, Kind::pickLists};

    CatalogueFlags loaded;

    // Where a catalogue now in use came from, by catalogue name ("symbols", "areas" …).
    enum class Source { none, cache, asset, server };
    QMap<QString, Source> sources;

    // The printer resolutions printing knows: dots per inch with their dots per millimetre. It has no text to
    // translate and never changes, so the painters of a print job may read it while the language changes.
    static inline const QList<PrintDPIBean> resolutions = {{203, 8}, {300, 12}};

    // Catalogue loads: the local copy or the shipped default at once, then the server's answer silently
    // (only a non-empty answer replaces, sets the flag and is written back). None fails.
    QFuture<void> loadSymbols();
    QFuture<void> loadIcons();
    QFuture<void> loadShapes();
    QFuture<void> loadFontGroups();
    QFuture<void> loadAllArea();
    QFuture<void> loadAllPhoneCountry();
    QFuture<void> loadDeviceConfig();
    // The name prefixes of the product's Bluetooth printers; the built-in list stays without any other.
    QFuture<void> loadDevicePrefix();
    // Server first, then the local copy, then the default; stores the first scene.
    QFuture<void> loadClassifications();
    QFuture<void> loadCommonUrl();
    // The tutorial link: the server's (errors shown), else the cached, else the default, else empty.
    QFuture<CourseBean> loadCourse();
    // The downloaded fonts among `groups` (the font groups when none are given): per file in the fonts
    // folder, the first font of the first group whose file name it has, registered once per run. Runs
    // again after every font download.
    QList<FontBean> loadLocalFonts(const std::optional<QList<FontGroupBean>> &groups = std::nullopt);
    // The machine's fonts; left as they were when the system lists none. Listing them fills the whole font
    // database, so only the font list that shows them asks, when it first opens.
    void loadSystemFonts();
    // A shipped default "assets/beans/<name>": its JSON, the empty text for an empty file, none when it is
    // missing or not JSON.
    static std::optional<nlohmann::ordered_json> getLocalJson(const QString &name);
    // Where the shipped defaults are read; tests point it at a folder of their own.
    static inline QString assetFolder = QStringLiteral(":/assets/beans/");

    // Builds the pick lists, then loads classifications, icons and symbols; the future ends at once when
    // silent, else when all three have. The system fonts wait for the font list.
    QFuture<void> loadConfig(bool silence = true);
    // Starts the loads of device configurations, name prefixes, shapes, font groups, phone countries and
    // common links; the future ends when all have.
    QFuture<void> loadOnceConfig();
    void loadPrinterSetting();
    // Forgets the catalogues that depend on the language, so the next loads replace them.
    void resetDataNet();

signals:
    void changed(Catalogues::Kind kind);
};
