// The editor tab's font lists, font pictures, font downloads and preset label shapes, with the catalogues
// set by the test and fonts and covers served by the local API server.
#include "new_template_fixture.h"

#include "api_server/api_server.h"
#include "app/bean/shape_bean.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_util.h"
#include "design/bn_network_image.h"
#include "design/font_image_cache_manager.h"
#include "support/api_server_fixture.h"
#include "support/png_bytes.h"
#include "support/served_object.h"
#include "support/wait_until.h"
#include "views/template/new_template/button_delegate.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

namespace {

using Json = nlohmann::ordered_json;

// A small font file from Debian's Noto package, which the project installs.
QByteArray fixtureFont()
{
    // An unreadable file gives empty bytes, which the download test rejects before it serves
    // anything.
    QFile file(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansLycian-Regular.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Json fontJson(const QString &id, const QString &link, const QString &cover = {})
{
    const std::string base = cover.toStdString();
    return {{"id", id.toStdString()},
            {"name", id.toStdString()},
            {"link", link.toStdString()},
            {"cover_normal", cover.isEmpty() ? "" : base + "/normal.png"},
            {"cover_downloaded", cover.isEmpty() ? "" : base + "/downloaded.png"},
            {"cover_chosen", cover.isEmpty() ? "" : base + "/chosen.png"}};
}

FontGroupBean group(const char *locale, const Json &fonts = Json::array())
{
    return FontGroupBean::fromJson({{"locale", locale}, {"fonts", fonts}});
}

// Reads through the pointer without a check, so a null list has to be ruled out beforehand.
QStringList locales(const LabelTextFontGroupList &list)
{
    QStringList found;
    for (const LabelTextFontGroup &entry : *list)
        found << entry.group;
    return found;
}

// Renders the widget off screen and stops at the first pixel darker than middle grey. Dark text on
// a light ground counts as ink; the ground itself and the pale edges of letters do not.
bool hasInk(QWidget &view)
{
    const QImage image = view.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// Tests put fonts and shapes into the process-wide catalogues, then call delegate() to open an
// editor tab and question its button delegate. Groups and shapes must be set before delegate(),
// which waits while they are copied; downloaded fonts may change afterwards and still show in the
// next list. TearDown returns the shared catalogues and the language for the tests that follow.
class FontShapeHooks : public NewTemplateFixture {
protected:
    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        ASSERT_TRUE(server.serveApp());
        // Files in this folder decide which fonts count as downloaded, and the download test
        // compares its whole content, so each test begins with an empty one.
        QDir(CacheHelper::fontsPath()).removeRecursively();
        QDir().mkpath(CacheHelper::fontsPath());
        // Catalogues count as loaded, so the delegate copies what the test sets.
        Catalogues &catalogues = Catalogues::instance();
        // Filled by position: the order here has to match the fields of Saved. It must also come
        // before the first set() below, or the test's own values would be saved.
        saved = {catalogues.font_groups.get(), catalogues.template_shapes.get(), catalogues.systemFonts.get(),
                 catalogues.downloadedFonts.get(), catalogues.loaded};
        catalogues.loaded.font_groups = catalogues.loaded.shapes = true;
        catalogues.downloadedFonts.set({});
        // Exactly one system font, whatever the machine has installed, so that a test can count on
        // the size of that group.
        catalogues.systemFonts.set({FontBean::fromSystem(QStringLiteral("DejaVu Sans"), {}, QStringLiteral("DejaVu Sans"))});
    }
    void TearDown() override
    {
        Catalogues::instance().font_groups.set(saved.groups);
        Catalogues::instance().template_shapes.set(saved.shapes);
        Catalogues::instance().systemFonts.set(saved.system);
        Catalogues::instance().downloadedFonts.set(saved.downloaded);
        Catalogues::instance().loaded = saved.flags;
        // Set after every test, since one of them switches to Japanese; updateLocal() then follows
        // the setting, as it does where the test changes it.
        EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
        LocaleUtil::updateLocal();
        server.releaseApp();
        NewTemplateFixture::TearDown();
    }

    // A tab whose delegate has copied the catalogues.
    ButtonDelegate &delegate()
    {
        // The delegate belongs to the state of the tab opened here, so the reference is good only
        // while that tab stays open. Tests reach the same tab's controller through pages.back().
        ButtonDelegate &buttons = *open(storedLabel()).state().buttonDelegate;
        waitFor(buttons.loadFontGroups());
        waitFor(buttons.loadSpecification());
        return buttons;
    }

    // The catalogue contents and loaded flags as they were before the test, held from SetUp to
    // TearDown.
    struct Saved {
        QList<FontGroupBean> groups;
        QList<ShapeBean> shapes;
        QList<FontBean> system;
        QList<FontBean> downloaded;
        CatalogueFlags flags;
    } saved;
    TestApiServer server;
};

TEST_F(FontShapeHooks, CurrentLanguageFirstThenCatalogueOrderThenSystemFonts)
{
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("ja_JP")));
    LocaleUtil::updateLocal();
    // The current language stands third here, so its move to the front shows; the other three keep
    // their order behind it.
    Catalogues::instance().font_groups.set({group("zh_CN"), group("ko_KR"), group("ja_JP"), group("en_US")});
    ButtonDelegate &buttons = delegate();
    const LabelTextFontGroupList list = buttons.builderFontGroupList();
    ASSERT_TRUE(list);
    EXPECT_EQ(locales(list), (QStringList{"ja_JP", "zh_CN", "ko_KR", "en_US", "system_font_locale"}));
    EXPECT_EQ(list->back().localizedName, QStringLiteral("template_system_fonts"));
    ASSERT_EQ(list->back().fonts.size(), 1);
    EXPECT_TRUE(list->back().fonts.front()->isSystem);
    // Pointers are compared, not contents: the same pointer tells a caller that nothing changed.
    EXPECT_EQ(buttons.builderFontGroupList(), list) << "an unchanged list is the same object";

    // Set after the delegate copied the catalogues and without another load, yet the next call has
    // to return a new list with this group in front of the current language.
    Catalogues::instance().downloadedFonts.set({FontBean::fromJson(fontJson("Lycian", "http://x/lycian.ttf"))});
    const LabelTextFontGroupList mine = buttons.builderFontGroupList();
    EXPECT_NE(mine, list);
    EXPECT_EQ(locales(mine).front(), "downloaded_font_locale");
    EXPECT_EQ(mine->front().localizedName,
              AppTranslation::text(QStringLiteral("generic_mine"), QStringLiteral("ja_JP")));
}

TEST_F(FontShapeHooks, EntryPictureFollowsChosenDownloadedNotDownloaded)
{
    // All three covers are the same picture, so only the requested address tells which one an
    // entry chose.
    const QByteArray cover = pngBytes(solidImage({40, 24}, Qt::black));
    for (const char *name : {"normal", "downloaded", "chosen"})
        serveObject(server, QStringLiteral("covers/%1.png").arg(QLatin1String(name)), cover);
    const QString covers = server.origin() + QStringLiteral("/oss/covers");
    // The picture cache is one folder for every process on the machine, keyed by address: a test run
    // that had this port before may have left these covers there, and a kept cover asks the server nothing.
    for (const char *name : {"normal", "downloaded", "chosen"})
        QFile::remove(FontImageCacheManager::instance().fileFor(QUrl(covers + QStringLiteral("/%1.png").arg(QLatin1String(name)))));
    ButtonDelegate &buttons = delegate();
    MivoraController &controller = pages.back()->state().controller();
    controller.fontDirectory = CacheHelper::fontsPath();
    QFile present(CacheHelper::fontsPath() + QStringLiteral("/here.ttf"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    // Builds one entry and returns the cover path it asked the server for. Earlier requests are
    // cleared first, so the path belongs to this entry, and the view stays alive until the request
    // has arrived.
    const auto asked = [&](const Json &json, bool chosen) {
        server.clearRequests();
        auto font = std::make_shared<FontBean>(FontBean::fromJson(json));
        // The builder returns a function that makes the widget for a given parent. The smart
        // pointer deletes the view before the host does, and Qt then takes it off the parent's
        // list of children.
        std::unique_ptr<QWidget> view(buttons.builderFontMenuFlyoutImage(controller, font, chosen)(host.get()));
        EXPECT_NE(qobject_cast<BNNetworkImage *>(view.get()), nullptr);
        QString path;
        waitUntil([&] {
            for (const RecordedRequest &request : server.requests())
                if (request.path.startsWith(QLatin1String("/oss/covers/")))
                    path = request.path;
            return !path.isEmpty();
        });
        return path;
    };
    // The first two rows use the same downloaded font and differ only in being chosen, which shows
    // that the chosen picture goes before the downloaded one.
    const struct {
        const char *font;
        bool chosen;
        const char *path;
    } cases[] = {{"here", true, "/oss/covers/chosen.png"},
                 {"here", false, "/oss/covers/downloaded.png"},
                 {"away", false, "/oss/covers/normal.png"}};
    for (const auto &c : cases) {
        const QString font = QString::fromLatin1(c.font);
        EXPECT_EQ(asked(fontJson(font, "http://x/" + font + ".ttf", covers), c.chosen), QLatin1String(c.path))
            << c.font << " chosen " << c.chosen;
    }

    // Without pictures a font writes its name: a downloaded one in itself, a missing one in the interface's
    // font, so that no row of the menu is empty.
    const auto blank = [&](const char *name) {
        auto font = std::make_shared<FontBean>(FontBean::fromJson(fontJson(name, QStringLiteral("http://x/%1.ttf").arg(QLatin1String(name)))));
        std::unique_ptr<QWidget> view(buttons.builderFontMenuFlyoutImage(controller, font, false)(host.get()));
        view->resize(160, 24);
        EXPECT_EQ(qobject_cast<BNNetworkImage *>(view.get()), nullptr);
        return hasInk(*view);
    };
    EXPECT_TRUE(blank("here"));
    EXPECT_TRUE(blank("away"));
}

// A font of pictures (dingbats, symbols) would write its name as pictures: its entry writes it in the
// interface's font; a font of letters writes its name in itself.
TEST_F(FontShapeHooks, AFontOfPicturesWritesItsNameInTheInterfacesFont)
{
    // If the font cannot be added, the list of families is empty and value(0) gives an empty
    // string, so the assertion below stops the test instead of an index running past the end.
    const QString symbols = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(
                                qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/symbol_family.ttf")))
                                .value(0);
    ASSERT_EQ(symbols, QStringLiteral("Tagwell Symbols"));
    ButtonDelegate &buttons = delegate();
    MivoraController &controller = pages.back()->state().controller();
    const QString interfaceFamily = QApplication::font().family();
    // Each row pairs a font with the family its entry must be drawn in: the symbols fall back to
    // the interface's family, the letters keep their own.
    const struct {
        QString family;
        QString drawnIn;
    } cases[] = {{symbols, interfaceFamily}, {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")}};
    for (const auto &c : cases) {
        auto font = std::make_shared<FontBean>(FontBean::fromSystem(c.family, {}, c.family));
        std::unique_ptr<QWidget> view(buttons.builderFontMenuFlyoutImage(controller, font, false)(host.get()));
        EXPECT_EQ(view->font().family(), c.drawnIn) << c.family.toStdString();
        EXPECT_EQ(view->font().pixelSize(), 14) << c.family.toStdString();
    }
}

// A system font's entry asks for the room of its whole name, so the menu widens to show it; an entry
// narrower than that cuts the name, and the row the pointer reaches through the entry's parts shows it
// whole as tooltip.
TEST_F(FontShapeHooks, ASystemFontAsksForItsWholeNameAndACutNameIsTheRowsTooltip)
{
    ButtonDelegate &buttons = delegate();
    MivoraController &controller = pages.back()->state().controller();
    // Longer than the family name, so the expected width and tooltip can only come from the font's
    // own name.
    const QString name = QStringLiteral("DejaVu Sans Condensed Oblique Extra");
    auto font = std::make_shared<FontBean>(FontBean::fromSystem(QStringLiteral("DejaVu Sans"), name, QStringLiteral("DejaVu Sans")));
    // The entry sits in a part that lets mouse events through, inside the row. The pointer
    // therefore meets the row, and the tooltip has to be set there and not on the entry or the
    // part. The row owns both and deletes them with itself.
    QWidget row;
    auto *part = new QWidget(&row);
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget *view = buttons.builderFontMenuFlyoutImage(controller, font, false)(part);
    // The same family and pixel size as the entry draws with, so the measured width is the one it
    // needs.
    QFont drawn(QStringLiteral("DejaVu Sans"));
    drawn.setPixelSize(14);
    EXPECT_GE(view->sizeHint().width(), QFontMetrics(drawn).horizontalAdvance(name));
    // 80 pixels are too few for the name. grab() makes the entry paint, after which the tooltip
    // must be in place; the second grab() below must clear it again.
    view->resize(80, 24);
    view->grab();
    EXPECT_EQ(row.toolTip(), name);
    view->resize(view->sizeHint());
    view->grab();
    EXPECT_EQ(row.toolTip(), QString()) << "a whole name needs no tooltip";
}

TEST_F(FontShapeHooks, DownloadReportsFailOrDoneAndLeavesOnlyWholeFiles)
{
    const QByteArray bytes = fixtureFont();
    ASSERT_FALSE(bytes.isEmpty());
    const QString good = serveObject(server, QStringLiteral("fonts/lycian.ttf"), bytes);
    // The address leads to the running server, but nothing is stored there, so the download fails
    // by its answer and not for want of a connection.
    const QString missing = server.origin() + QStringLiteral("/oss/fonts/missing.ttf");
    Catalogues::instance().font_groups.set({group("en_US", Json::array({fontJson("Lycian", good), fontJson("Missing", missing)}))});
    ButtonDelegate &buttons = delegate();

    // Runs one download and collects its reports. Two are expected, start and then the outcome, so
    // the wait ends with the second.
    const auto download = [&](const QString &id, const QString &link) {
        QList<LabelDownLoadState> states;
        buttons.downloadFont(std::make_shared<FontBean>(FontBean::fromJson(fontJson(id, link))),
                             [&](LabelDownLoadState state) { states << state; });
        waitUntil([&] { return states.size() == 2; });
        return states;
    };
    EXPECT_EQ(download(QStringLiteral("Missing"), missing),
              (QList<LabelDownLoadState>{LabelDownLoadState::start, LabelDownLoadState::fail}));
    EXPECT_TRUE(toasts.contains(en("failure_download")));
    // A failed download must leave nothing behind, not even part of a file, since a file in this
    // folder marks its font as downloaded.
    EXPECT_EQ(QDir(CacheHelper::fontsPath()).entryList(QDir::Files), QStringList());

    // Emptied so that the check after the good download sees only its own messages: success shows
    // none.
    toasts.clear();
    EXPECT_EQ(download(QStringLiteral("Lycian"), good),
              (QList<LabelDownLoadState>{LabelDownLoadState::start, LabelDownLoadState::done}));
    EXPECT_TRUE(toasts.isEmpty());
    // The file takes its name from the end of the link, "lycian.ttf", and not from the id
    // "Lycian".
    EXPECT_EQ(QDir(CacheHelper::fontsPath()).entryList(QDir::Files), QStringList{"lycian.ttf"});
    ASSERT_EQ(Catalogues::instance().downloadedFonts.get().size(), 1);
    EXPECT_EQ(Catalogues::instance().downloadedFonts.get().front().fontFamily, "Lycian");

    // No report is expected, so there is nothing to wait for; the list is checked straight after
    // the call.
    QList<LabelDownLoadState> none;
    buttons.downloadFont(std::make_shared<FontBean>(FontBean::fromJson(fontJson("NoLink", {}))),
                         [&](LabelDownLoadState state) { none << state; });
    EXPECT_TRUE(none.isEmpty()) << "a font without an address is not fetched";
}

TEST_F(FontShapeHooks, PresetsKeepTheLastShapeOfACodeAndReadColours)
{
    const auto spec = [](const char *id, double width, double height, const char *colour) {
        return Json{{"id", id}, {"width", width}, {"height", height}, {"background", "http://x/bg.png"},
                    {"background_color", colour}};
    };
    const auto shape = [](const char *code, const Json &specs) { return ShapeBean::fromJson({{"code", code}, {"specifications", specs}}); };
    // RECTANGLE comes twice, with TRIANGLE and CIRCLE in between. The later entry replaces the
    // earlier one whole: r2 and r3 remain and r1 is gone, not joined to them.
    Catalogues::instance().template_shapes.set({shape("RECTANGLE", Json::array({spec("r1", 10, 20, "#000000")})),
                                shape("CIRCLE", Json::array({spec("c1", 30, 30, "not a colour")})),
                                shape("TRIANGLE", Json::array({spec("t1", 5, 5, "#ff0000")})),
                                shape("RECTANGLE", Json::array({spec("r2", 40, 30, "#ff0000"), spec("r3", 50, 25, "")}))});
    ButtonDelegate &buttons = delegate();
    // False asks for the rectangles and true for the circles; the triangle's t1 turns up in
    // neither list.
    const QList<LabelTemplateShapeEntity> rectangles = buttons.builderTemplateSizeList(false);
    ASSERT_EQ(rectangles.size(), 2);
    EXPECT_EQ(rectangles[0].specificationId, "r2");
    EXPECT_EQ(rectangles[0].width, 40);
    EXPECT_EQ(rectangles[0].height, 30);
    EXPECT_EQ(rectangles[0].backgroundImageUrl, "http://x/bg.png");
    EXPECT_EQ(rectangles[0].backgroundColor, QColor(Qt::red));
    // An empty colour gives white, and so does the unreadable text of the circle below.
    EXPECT_EQ(rectangles[1].backgroundColor, QColor(Qt::white));
    const QList<LabelTemplateShapeEntity> circles = buttons.builderTemplateSizeList(true);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_EQ(circles[0].specificationId, "c1");
    EXPECT_EQ(circles[0].backgroundColor, QColor(Qt::white));
}
