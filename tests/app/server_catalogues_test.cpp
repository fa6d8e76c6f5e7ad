#include "net_test_support.h"

#include "app/bean/font_group_bean.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/catalogues.h"
#include "locale_test_support.h"

#include <QDir>

#include <memory>

namespace {

using namespace net_test;

class ServerCatalogues : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        for (const char *key : {"KEY_SYMBOLS_ICONS_MY", "KEY_DEVICE_PREFIX", "KEY_SCENE_FIRST"}) {
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        }
        QFile::remove(CacheUtil::allArea());
        QFile::remove(CacheUtil::allPhoneCountry());
        QDir(CacheHelper::fontsPath()).removeRecursively();
        Catalogues::instance().template_symbols.set({});
        Catalogues::instance().all_area.set({});
        Catalogues::instance().printer_config.set({});
        Catalogues::instance().printer_config_names.set({});
        Catalogues::instance().classification_structures.set({});
        Catalogues::instance().sources.clear();
        Catalogues::instance().loaded = {};
        builtInPrefixes = AttributeTool::ALLOW_NAME;
    }
    void TearDown() override
    {
        Catalogues::assetFolder = QStringLiteral(":/assets/beans/");
        AttributeTool::ALLOW_NAME = builtInPrefixes;
        Catalogues::instance().printer_config.set({});
        NetClientTest::TearDown();
    }

    // No server answers: the connection is refused.
    void offline()
    {
        qputenv(NetHost::developmentVariable, "http://127.0.0.1:1");
        netClient().configNet();
    }
    static IconBean icon(const QString &id)
    {
        IconBean bean;
        bean.id = id;
        bean.name = id;
        return bean;
    }
    static QStringList ids(const QList<IconBean> &icons)
    {
        QStringList list;
        for (const IconBean &entry : icons)
            list << entry.id;
        return list;
    }

    QStringList builtInPrefixes;
    QTemporaryDir noAssets;
};

TEST_F(ServerCatalogues, TheLocalCopyStandsUntilTheServerAnswersWithEntries)
{
    // Nothing anywhere: an empty catalogue, not loaded.
    offline();
    Catalogues::assetFolder = noAssets.path() + QLatin1Char('/');
    waitFor(Catalogues::instance().loadSymbols());
    EXPECT_TRUE(Catalogues::instance().template_symbols.get().isEmpty());
    EXPECT_FALSE(Catalogues::instance().loaded.symbols);

    // The shipped default, and nothing written back.
    Catalogues::assetFolder = QStringLiteral(":/assets/beans/");
    waitFor(Catalogues::instance().loadSymbols());
    EXPECT_EQ(ids(Catalogues::instance().template_symbols.get()), (QStringList{"symbols-arrows", "symbols-safety"}));
    EXPECT_EQ(Catalogues::instance().sources.value("symbols"), Catalogues::Source::asset);
    EXPECT_TRUE(CacheUtil::readTemplateSymbols().isEmpty());

    // A cache wins over the default; an empty answer leaves both.
    qputenv(NetHost::developmentVariable, server.origin().toUtf8());
    netClient().configNet();
    EXPECT_TRUE(CacheUtil::writeTemplateSymbols({icon("cached")}));
    server.setDocument("symbols", Json::array());
    waitFor(Catalogues::instance().loadSymbols());
    EXPECT_EQ(ids(Catalogues::instance().template_symbols.get()), QStringList{"cached"});
    EXPECT_EQ(ids(CacheUtil::readTemplateSymbols()), QStringList{"cached"});
    EXPECT_FALSE(Catalogues::instance().loaded.symbols);

    // A list from the server replaces, flags and is written back.
    server.setDocument("symbols", Json::array({icon("fresh").toJson()}));
    waitFor(Catalogues::instance().loadSymbols());
    EXPECT_EQ(ids(Catalogues::instance().template_symbols.get()), QStringList{"fresh"});
    EXPECT_TRUE(Catalogues::instance().loaded.symbols);
    EXPECT_EQ(ids(CacheUtil::readTemplateSymbols()), QStringList{"fresh"});
    EXPECT_EQ(server.requests("/api/v1/icon/gather").constLast().query, "type=SYMBOL");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ServerCatalogues, FirstStartOfflineTakesTheDefaultsAndWritesNothing)
{
    offline();
    waitFor(Catalogues::instance().loadAllArea());
    waitFor(Catalogues::instance().loadAllPhoneCountry());
    waitFor(Catalogues::instance().loadDeviceConfig());
    waitFor(Catalogues::instance().loadDevicePrefix());
    waitFor(Catalogues::instance().loadClassifications());
    EXPECT_EQ(Catalogues::instance().all_area.get().size(), 3);
    EXPECT_EQ(Catalogues::instance().all_phone_country.get().size(), 4);
    EXPECT_EQ(Catalogues::instance().printer_config_names.get(), (QStringList{"Tagwell T2", "Tagwell T4", "Tagwell E1"}));
    EXPECT_EQ(AttributeTool::ALLOW_NAME, builtInPrefixes);
    EXPECT_EQ(Catalogues::instance().classification_structures.get().size(), 3);
    EXPECT_FALSE(Catalogues::instance().loaded.areas || Catalogues::instance().loaded.classifications);
    EXPECT_FALSE(QFile::exists(CacheUtil::allArea()) || QFile::exists(CacheUtil::allPhoneCountry()));
    EXPECT_TRUE(CacheUtil::readDeviceConfig().isEmpty() && CacheUtil::readClassifications().isEmpty());
    EXPECT_TRUE(AppSettings::devicePrefix.get().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    // Online the server's lists replace them and are kept for the next start.
    qputenv(NetHost::developmentVariable, server.origin().toUtf8());
    netClient().configNet();
    waitFor(Catalogues::instance().loadDeviceConfig());
    waitFor(Catalogues::instance().loadDevicePrefix());
    waitFor(Catalogues::instance().loadAllArea());
    EXPECT_EQ(Catalogues::instance().printer_config_names.get(), (QStringList{"Tagwell S2", "Tagwell S3"}));
    EXPECT_EQ(CacheUtil::readDeviceConfig().size(), 2);
    EXPECT_EQ(AttributeTool::ALLOW_NAME, (QStringList{"Tagwell", "TW"}));
    EXPECT_EQ(AppSettings::devicePrefix.get(), (QStringList{"Tagwell", "TW"}));
    EXPECT_TRUE(Catalogues::instance().loaded.areas);
    EXPECT_EQ(CacheUtil::readAllArea().size(), 2);
}

TEST_F(ServerCatalogues, ACatalogueGoneBeforeTheServerAnswersTakesNothingFromTheAnswer)
{
    // A screen may hold catalogues of its own and close before the server answers.
    auto own = std::make_unique<Catalogues>();
    QFuture<void> load = own->loadAllArea();
    own.reset();
    waitFor(load);
    EXPECT_FALSE(QFile::exists(CacheUtil::allArea()));
    EXPECT_TRUE(Catalogues::instance().all_area.get().isEmpty());
}

TEST_F(ServerCatalogues, ClassificationsFlattenTwoLevelsAndNameTheFirstScene)
{
    const auto node = [](const char *id, int industry, Json children = Json::array()) {
        return Json{{"id", id}, {"is_industry", industry}, {"children", std::move(children)}};
    };
    server.setDocument("classifications",
                       Json::array({node("a", 0, Json::array({node("a1", 1, Json::array({node("a1x", 1)})), node("a2", 0)})),
                                    node("b", 1)}));
    waitFor(Catalogues::instance().loadClassifications());
    QStringList flat, industries;
    for (const auto &entry : Catalogues::instance().all_classification.get())
        flat << entry.id;
    for (const auto &entry : Catalogues::instance().all_industry.get())
        industries << entry.id;
    EXPECT_EQ(flat, (QStringList{"a", "a1", "a2", "b"}));
    EXPECT_EQ(industries, (QStringList{"a1", "b"}));
    EXPECT_EQ(AppSettings::sceneFirst.get(), "a1");
    EXPECT_TRUE(Catalogues::instance().loaded.classifications);

    server.setDocument("classifications", Json::array({node("solo", 0), node("b", 0, Json::array({node("b1", 0)}))}));
    waitFor(Catalogues::instance().loadClassifications());
    EXPECT_EQ(AppSettings::sceneFirst.get(), "solo");

    // An empty answer falls back to what was cached.
    server.setDocument("classifications", Json::array());
    waitFor(Catalogues::instance().loadClassifications());
    EXPECT_EQ(Catalogues::instance().classification_structures.get().constFirst().id, "solo");
    EXPECT_FALSE(Catalogues::instance().loaded.classifications);
}

// Screens follow Catalogues::changed: each replaced catalogue is told once, and a screen told of a new
// category tree finds the flattened lists already in step with it.
TEST_F(ServerCatalogues, EachReplacedCatalogueIsToldOnceAndTheTreeAfterItsFlatLists)
{
    Catalogues &catalogues = Catalogues::instance();
    QList<Catalogues::Kind> told;
    QStringList industriesWhenTreeTold;
    const QMetaObject::Connection connection =
        QObject::connect(&catalogues, &Catalogues::changed, [&](Catalogues::Kind kind) {
            told << kind;
            if (kind == Catalogues::Kind::classifications) {
                for (const auto &entry : catalogues.all_industry.get())
                    industriesWhenTreeTold << entry.id;
            }
        });
    server.setDocument("classifications", Json::array({Json{{"id", "a"}, {"is_industry", 1}}}));
    waitFor(catalogues.loadClassifications());
    EXPECT_EQ(told, (QList<Catalogues::Kind>{Catalogues::Kind::allClassifications, Catalogues::Kind::industries,
                                             Catalogues::Kind::classifications}));
    EXPECT_EQ(industriesWhenTreeTold, QStringList{"a"});

    told.clear();
    catalogues.loadPrinterSetting();
    catalogues.template_symbols.set({icon("s1")});
    EXPECT_EQ(told, (QList<Catalogues::Kind>{Catalogues::Kind::pickLists, Catalogues::Kind::symbols}));
    QObject::disconnect(connection);
}

TEST_F(ServerCatalogues, ADownloadedFontCountsForTheFirstGroupHavingIt)
{
    const auto group = [](const char *locale, const char *id, const char *file) {
        return FontGroupBean::fromJson(
            {{"locale", locale},
             {"fonts", Json::array({{{"id", id}, {"link", std::string("https://fonts.example.com/") + file}}})}});
    };
    const QList<FontGroupBean> groups{group("en_US", "First", "Shared.ttf"), group("de_DE", "Second", "Shared.ttf"),
                                      group("de_DE", "Own", "Own.ttf")};
    EXPECT_TRUE(Catalogues::instance().loadLocalFonts(groups).isEmpty());

    ASSERT_TRUE(QDir().mkpath(CacheHelper::fontsPath()));
    for (const char *file : {"Own.ttf", "Shared.ttf", "Stray.ttf"}) {
        QFile font(CacheHelper::fontsPath() + "/" + file);
        ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    }
    QStringList found;
    for (const FontBean &font : Catalogues::instance().loadLocalFonts(groups))
        found << font.id();
    EXPECT_EQ(found, (QStringList{"Own", "First"}));
    EXPECT_EQ(Catalogues::instance().downloadedFonts.get().size(), 2);
}

TEST_F(ServerCatalogues, RecentPicksKeepTwentyAndIgnoreAKnownOne)
{
    for (int n = 1; n <= CacheUtil::recentLimit; ++n)
        ASSERT_TRUE(CacheUtil::setUsedTemplateSymbol(icon(QString::number(n))));
    const QStringList twenty = ids(CacheUtil::getUsedTemplateSymbols());
    EXPECT_EQ(twenty.size(), 20);
    EXPECT_EQ(twenty.constFirst(), "20");

    EXPECT_TRUE(CacheUtil::setUsedTemplateSymbol(icon("5")));
    EXPECT_EQ(ids(CacheUtil::getUsedTemplateSymbols()), twenty);
    EXPECT_TRUE(CacheUtil::setUsedTemplateSymbol(icon("new")));
    const QStringList after = ids(CacheUtil::getUsedTemplateSymbols());
    EXPECT_EQ(after.size(), 20);
    EXPECT_EQ(after.constFirst(), "new");
    EXPECT_FALSE(after.contains("1"));
    EXPECT_TRUE(CacheUtil::getUsedMaterialIcons().isEmpty());
}

TEST_F(ServerCatalogues, PickListsCarryTheirValuesInTheLanguageOfTheirBuild)
{
    EXPECT_TRUE(AppSettings::language.set("de_DE"));
    LocaleUtil::updateLocal();
    Catalogues::instance().loadPrinterSetting();
    EXPECT_TRUE(AppSettings::language.set(""));
    LocaleUtil::updateLocal();

    EXPECT_EQ(Catalogues::resolutions, (QList<PrintDPIBean>{{203, 8}, {300, 12}}));
    ASSERT_EQ(Catalogues::instance().pickLists.get().speed.size(), 12);
    EXPECT_EQ(Catalogues::instance().pickLists.get().speed[2].mmValue, "76 mm/s");
    EXPECT_EQ(Catalogues::instance().pickLists.get().speed[11].inchValue, "12 inch/s");
    EXPECT_EQ(Catalogues::instance().pickLists.get().density.size(), 15);
    EXPECT_EQ(Catalogues::instance().pickLists.get().lineDot.constFirst(), 0);
    EXPECT_EQ(Catalogues::instance().pickLists.get().lineDot.size(), 11);
    ASSERT_EQ(Catalogues::instance().pickLists.get().printAfter.size(), 5);
    EXPECT_EQ(Catalogues::instance().pickLists.get().printAfter[2].printAfterString, "CUT");
    EXPECT_EQ(Catalogues::instance().pickLists.get().printAfter[2].printAfterDes, "Schneiden");
    EXPECT_EQ(Catalogues::instance().pickLists.get().paper[0].paperTypeString, "GAP");
    EXPECT_EQ(Catalogues::instance().pickLists.get().escDensity[0].densityDes, "Niedrig");
    EXPECT_TRUE(Catalogues::instance().pickLists.get().printVirtualize[1].printVirtualize);
    EXPECT_EQ(Catalogues::instance().pickLists.get().escLocation.size(), 3);
    EXPECT_EQ(Catalogues::instance().pickLists.get().printMethod[1].printMethod, 1);
}

TEST_F(ServerCatalogues, TheTutorialLinkFallsBackThroughCacheAndDefault)
{
    EXPECT_EQ(await(Catalogues::instance().loadCourse()).link, "https://www.example.com/tagwell/tutorial");
    offline();
    EXPECT_EQ(await(Catalogues::instance().loadCourse()).link, "https://www.example.com/tagwell/tutorial");
    EXPECT_EQ(toasts.size(), 1); // its failure is shown
    EXPECT_TRUE(CacheHelper::eraseDocuments());
    EXPECT_EQ(await(Catalogues::instance().loadCourse()).link, "https://www.example.com/tagwell/course");
    Catalogues::assetFolder = noAssets.path() + QLatin1Char('/');
    EXPECT_EQ(await(Catalogues::instance().loadCourse()).link, "");
}

// A font group's title follows the language in force, in the shipped default as in the server's answer.
TEST_F(ServerCatalogues, FontGroupTitlesAreThoseOfTheLanguageInForce)
{
    const ScopedLocale german("de_DE", "de_DE");
    const auto titles = [] {
        QStringList names;
        for (const FontGroupBean &group : Catalogues::instance().font_groups.get())
            names << group.name();
        return names;
    };
    offline();
    waitFor(Catalogues::instance().loadFontGroups());
    EXPECT_EQ(titles(), (QStringList{"Englisch", "Chinesisch (vereinfacht)"}));
    qputenv(NetHost::developmentVariable, server.origin().toUtf8());
    netClient().configNet();
    waitFor(Catalogues::instance().loadFontGroups());
    EXPECT_TRUE(Catalogues::instance().loaded.font_groups);
    EXPECT_EQ(titles(), QStringList{"Englisch"});
}

} // namespace
