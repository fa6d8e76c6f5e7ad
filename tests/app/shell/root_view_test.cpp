/*
 * Checks the root widget against state the whole process shares: the service locator, the overlay
 * manager, the home builder, the stored language and the application palette. A root registers its
 * controller and becomes the overlay host while it lives, and takes its home page from the
 * registered builder when it builds. A language change goes through the settings first and the
 * event bus second, and the rebuild then reaches the existing home page as a LanguageChange event.
 * Because this state outlives a single root, the tests hold scoped guards declared ahead of the
 * widgets.
 */
#include "app/app_theme.h"
#include "app/generated/app_translation.h"
#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/service_locator.h"
#include "app/window_app.h"
#include "app/window_app_logic.h"
#include "app/locale_test_support.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A home page that shows one key's text and follows language changes the way screens do.
class TextHome : public QLabel {
public:
    explicit TextHome(QWidget *parent) : QLabel(parent) { retranslate(); }
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        QLabel::changeEvent(event);
    }

private:
    void retranslate() { setText(AppTranslation::text(QStringLiteral("generic_cancel"), LocaleUtil::getLocaleCode())); }
};

// The builder is static, so it would leak into later tests. A destructor clears it even when a
// failed ASSERT returns early, and declaring the guard before the root means it runs after the
// root is gone.
struct HomeBuilderReset {
    ~HomeBuilderReset() { WindowApp::setHomeBuilder(nullptr); }
};

} // namespace

TEST(RootView, RegistersItsControllerWhileItLivesAndReadiesItOnceShown)
{
    ScopedLocale locale(QStringLiteral("en_US"));
    auto root = std::make_unique<WindowApp>(OverlayManager::instance(), AppServices::application());
    WindowAppLogic *logic = ServiceLocator::instance().find<WindowAppLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_FALSE(logic->isReady());
    EXPECT_EQ(OverlayManager::instance().host(), root.get());

    root->show();
    QApplication::processEvents();
    EXPECT_TRUE(logic->isReady());

    // This leaves the logic pointer unusable, so the check below looks the controller up again
    // instead of touching it.
    root.reset();
    EXPECT_EQ(ServiceLocator::instance().find<WindowAppLogic>(), nullptr);
    EXPECT_EQ(OverlayManager::instance().host(), nullptr);
}

TEST(RootView, HomeIsTheRegisteredPageOrAnEmptyOneAndSurvivesARebuild)
{
    ScopedLocale locale(QStringLiteral("en_US"));
    HomeBuilderReset reset;
    WindowApp root(OverlayManager::instance(), AppServices::application());
    ASSERT_NE(root.home(), nullptr);
    EXPECT_TRUE(root.home()->children().isEmpty());

    WindowApp::setHomeBuilder([](QWidget *parent) { return new TextHome(parent); });
    // The root was constructed before the builder was set, so it has to build again to pick the
    // page up.
    root.build();
    auto *home = dynamic_cast<TextHome *>(root.home());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->parentWidget(), &root);

    root.build();
    EXPECT_EQ(root.home(), home);
    // One event in total over both builds: the second build keeps the page and tells it once to
    // retranslate.
    EXPECT_EQ(home->changes, 1);
}

TEST(RootView, ALanguageChangeRebuildsInTheStoredLanguage)
{
    ScopedLocale locale(QStringLiteral("en_US"), QStringLiteral("en_US"));
    HomeBuilderReset reset;
    WindowApp::setHomeBuilder([](QWidget *parent) { return new TextHome(parent); });
    QWidget window;
    auto *root = new WindowApp(OverlayManager::instance(), AppServices::application(), &window);
    auto *home = dynamic_cast<TextHome *>(root->home());
    ASSERT_NE(home, nullptr);
    const QString cachedKey = LocaleTextUtil::keys().first();
    const QString englishCancel = home->text();
    const QString englishCached = LocaleTextUtil::text(cachedKey);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tagwell"));

    QSignalSpy built(root, &WindowApp::built);
    // The event carries no language, so the new one must be stored before it is fired.
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("ru_RU")));
    eventBus().fire(LanguageChangeEvent{});
    // The wait counts only signals emitted while it runs, so the rebuild has to happen after
    // fire() has returned.
    ASSERT_TRUE(built.wait(2000));

    EXPECT_EQ(LocaleUtil::currentLocale(), QStringLiteral("ru_RU"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    EXPECT_EQ(home->text(), AppTranslation::text(QStringLiteral("generic_cancel"), QStringLiteral("ru_RU")));
    EXPECT_NE(home->text(), englishCancel);
    // Cached texts may be re-worded to fit, but are Russian now.
    EXPECT_NE(LocaleTextUtil::text(cachedKey), englishCached);
    EXPECT_TRUE(LocaleTextUtil::text(cachedKey).contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))));
    EXPECT_EQ(DesignTranslation::tr(QString::fromLatin1(DesignTranslation::kCancel)), home->text());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tagwell"));

    // The title is Tagwell in both English and Russian, so a second switch compares it with the
    // Chinese entry.
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("zh_CN")));
    eventBus().fire(LanguageChangeEvent{});
    ASSERT_TRUE(built.wait(2000));
    EXPECT_EQ(window.windowTitle(), AppTranslation::text(QStringLiteral("app_name"), QStringLiteral("zh_CN")));
}

TEST(RootView, TheThemeIsLightWithTheAccentAndHintColours)
{
    ScopedLocale locale(QStringLiteral("en_US"));
    WindowApp root(OverlayManager::instance(), AppServices::application());
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Highlight).rgba(), AppTheme::primaryColor);
    // The value is laid out as AARRGGBB: FF is full opacity and 91 is 145 in each colour channel,
    // an opaque grey.
    EXPECT_EQ(palette.color(QPalette::PlaceholderText).rgba(), 0xFF919191);
    EXPECT_EQ(palette.color(QPalette::Window).rgba(), 0xFFFFFFFF);
    EXPECT_EQ(root.palette().color(QPalette::Window).rgba(), 0xFFFFFFFF);
}
