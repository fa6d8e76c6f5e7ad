// The title-bar more menu with its unit and download panels, the update dialog, the print mode menu, the
// print debug dialog and the host picker.
#include "menus_fixture.h"

#include "app/app_version.h"
#include "app/generated/app_translation.h"
#include "app/utils/app_events.h"
#include "app/utils/app_update.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_click.h"
#include "design/custom_radio_button.h"
#include "design/design_translation.h"
#include "utils/printer_util.h"
#include "views/menus/app_download_code_dialog.h"
#include "views/menus/app_unit_dialog.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/host_picker.h"
#include "views/menus/print_debug_dialog.h"
#include "views/menus/print_mode_dialog.h"
#include "views/menus/title_bar_more_dialog.h"
#include "views/menus/update_dialog.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace app_menus_test {

class AppMenus : public MenusFixture {
protected:
    TitleBarMoreDialog *openMore()
    {
        showTitleBarMoreDialog(anchor());
        settle();
        return top<TitleBarMoreDialog>();
    }
    int alertsShown() const { return alerts; }
    void countAlerts()
    {
        alertWatch = QObject::connect(&overlays(), &OverlayManager::overlaysChanged, [this] {
            auto *shown = top<BNAlertDialog>();
            if (shown && shown != lastAlert) {
                lastAlert = shown;
                ++alerts;
            }
        });
    }
    void TearDown() override
    {
        QObject::disconnect(alertWatch);
        MenusFixture::TearDown();
    }

    int alerts = 0;
    QPointer<BNAlertDialog> lastAlert;
    QMetaObject::Connection alertWatch;
};

TEST_F(AppMenus, MenuWidthsFollowTheLanguage)
{
    const struct {
        const char *locale;
        int width;
    } cases[] = {{"es_ES", 205}, {"en_US", 180}, {"ru_RU", 180}, {"zh_CN", 140},
                 {"ja_JP", 140}, {"de_DE", 140}, {"pt_PT", 140}};
    // The menus' texts in the language set, as the window's build installs them.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), LocaleUtil::getLocaleCode(), key);
    });
    for (const auto &c : cases) {
        setLanguage(QString::fromLatin1(c.locale));
        LocaleTextUtil::loadData();
        TitleBarMoreDialog more(OverlayManager::instance(), eventBus());
        PrintModeDialog printMode;
        // Both menus grow past their language's width where a title would not fit it ("このアプリについて",
        // "Füllen und drucken").
        for (QWidget *menu : std::initializer_list<QWidget *>{&more, &printMode}) {
            EXPECT_GE(menu->width(), c.width) << c.locale;
            menu->setAttribute(Qt::WA_DontShowOnScreen);
            menu->show();
            for (const QLabel *title : menu->findChildren<QLabel *>()) {
                if (!title->text().isEmpty()) {
                    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()))
                        << c.locale << " " << title->text().toStdString();
                }
            }
        }
    }
    setLanguage(QString());
    LocaleTextUtil::loadData();
}

TEST_F(AppMenus, MoreMenuOffersItsFiveRowsAndACellWithoutTapIsNoClickArea)
{
    TitleBarMoreDialog *more = openMore();
    ASSERT_NE(more, nullptr);
    QStringList titles;
    for (DialogInfoCell *row : more->rows()) {
        titles << row->title();
        EXPECT_NE(row->click(), nullptr);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Download App"), en("mine_change_unit"), en("mine_change_language"),
                                   en("mine_version_update"), en("mine_about")}));

    DialogInfoCell plain(QStringLiteral("plain"));
    EXPECT_EQ(plain.click(), nullptr);
    EXPECT_FALSE(plain.tap());
    EXPECT_EQ(plain.textColor(), QColor::fromRgba(DialogInfoCell::kTextColor));
}

TEST_F(AppMenus, DownloadPanelStandsLeftOfTheMenu)
{
    TitleBarMoreDialog *more = openMore();
    ASSERT_NE(more, nullptr);
    more->rows().at(0)->tap();
    settle();
    QWidget *panel = more->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->findChild<AppDownloadCodeDialog *>(), nullptr);
    const QPoint menuLeft = more->mapTo(host.get(), QPoint(0, 0));
    const QRect panelBox(panel->mapTo(host.get(), QPoint(0, 0)), panel->size());
    EXPECT_EQ(panelBox.right() + 1, menuLeft.x());
    EXPECT_FALSE(panel->findChild<QLabel *>(QStringLiteral("appDownloadCode"))->pixmap().isNull());
}

TEST_F(AppMenus, ChoosingAUnitTellsOnceAndClosesTheWholeMenu)
{
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    int changes = 0;
    auto subscription = eventBus().on<UnitChangeEvent>([&](const UnitChangeEvent &) { ++changes; });
    TitleBarMoreDialog *more = openMore();
    ASSERT_NE(more, nullptr);
    more->rows().at(1)->tap();
    settle();
    ASSERT_NE(more->panel(), nullptr);
    auto *unit = more->panel()->findChild<AppUnitDialog *>();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->row(UnitType::mm)->isChecked());
    EXPECT_EQ(unit->width(), AppUnitDialog::kWidth);

    click(unit->row(UnitType::inch));
    settle();
    EXPECT_EQ(CacheUtil::getUnit(), UnitType::inch);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(checkTitleBarMoreDialog());
    EXPECT_EQ(overlays().openCount(), 0);
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
}

// The menu and its panels work on the overlay and the bus the composition root handed them, and the print
// debug switch writes the setting it was handed, never the process-wide ones.
TEST_F(AppMenus, MenusWorkOnTheOverlayBusAndSettingsTheyAreHanded)
{
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    QWidget window;
    window.resize(1000, 700);
    window.show();
    OverlayManager overlay;
    overlay.setHost(&window);
    EventBus bus;
    int handedChanges = 0;
    int globalChanges = 0;
    auto handed = bus.on<UnitChangeEvent>([&](const UnitChangeEvent &) { ++handedChanges; });
    auto global = eventBus().on<UnitChangeEvent>([&](const UnitChangeEvent &) { ++globalChanges; });
    auto *target = new QWidget(&window);
    target->setGeometry(900, 10, 40, 40);
    target->show();
    auto *more = new TitleBarMoreDialog(overlay, bus);
    BNDialogHelper::showAttach(overlay, {}, more, target);
    settle();
    more->showUnitPanel();
    settle();
    EXPECT_EQ(overlay.openCount(), 2);
    EXPECT_EQ(overlays().openCount(), 0);
    ASSERT_NE(more->panel(), nullptr);
    auto *unit = more->panel()->findChild<AppUnitDialog *>();
    ASSERT_NE(unit, nullptr);
    click(unit->row(UnitType::inch));
    settle();
    EXPECT_EQ(handedChanges, 1);
    EXPECT_EQ(globalChanges, 0);
    while (overlay.dismiss())
        settle();
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));

    EXPECT_TRUE(AppSettings::printSaveLog.set(false));
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.set(false));
    ScreenSettings elsewhere = ScreenSettings::application();
    elsewhere.printSaveLog = AppSettings::cloudSaveNeverTip;
    PrintDebugDialog dialog(elsewhere);
    dialog.toggle();
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.get());
    EXPECT_FALSE(AppSettings::printSaveLog.get());
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.set(false));
    PrinterUtil::saveLog = false;
}

TEST_F(AppMenus, AboutAndLanguageCloseTheMenuBeforeTheirDialogOpens)
{
    QStringList built;
    dialogPages().mineAbout = [&] {
        built << (checkTitleBarMoreDialog() ? "about over menu" : "about alone");
        return new QLabel(QStringLiteral("about"));
    };
    dialogPages().language = [&] {
        built << (checkTitleBarMoreDialog() ? "language over menu" : "language alone");
        return new QLabel(QStringLiteral("language"));
    };
    openMore()->rows().at(4)->tap();
    settle();
    EXPECT_TRUE(checkMineAboutDialog());
    dismissMineAboutDialog();
    openMore()->rows().at(2)->tap();
    settle();
    EXPECT_EQ(built, (QStringList{"about alone", "language alone"}));
    EXPECT_EQ(overlays().openCount(), 1);
    dialogPages().mineAbout = {};
    dialogPages().language = {};
}

TEST_F(AppMenus, UpdateRowWithTheRunningVersionSaysLatestOnceAndAFailureIsANetworkError)
{
    countAlerts();
    server.setDocument(QStringLiteral("version_latest"),
                       {{"version", AppVersion::text}, {"mode", "TIP"}, {"content", "notes"},
                        {"link", "https://example.com/dl"}});
    auto check = TitleBarMoreDialog::onUpdate();
    waitFor(check);
    EXPECT_EQ(check.result(), AppUpdate::Result::shown);
    EXPECT_EQ(alertsShown(), 1);
    ASSERT_NE(top<BNAlertDialog>(), nullptr);
    EXPECT_FALSE(checkUpdateDialog());
    BNDialogHelper::dismiss();
    settle();

    // The server names no version: the row itself says "latest", once.
    server.setDocument(QStringLiteral("version_latest"), nullptr);
    check = TitleBarMoreDialog::onUpdate();
    waitFor(check);
    EXPECT_EQ(alertsShown(), 2);
    BNDialogHelper::dismiss();
    settle();

    ApiScript broken;
    broken.status = 500;
    server.script(QStringLiteral("/api/v1/version/latest"), broken);
    toasts.clear();
    check = TitleBarMoreDialog::onUpdate();
    waitFor(check);
    EXPECT_EQ(check.result(), AppUpdate::Result::failed);
    EXPECT_EQ(alertsShown(), 2);
    EXPECT_TRUE(toasts.contains(en("dialog_net_error"))) << toasts.join('|').toStdString();
}

TEST_F(AppMenus, ForcedUpdateStaysOnAMaskClickAndAfterDownloading)
{
    showUpdateDialog(QStringLiteral("Faster printing"), true, false, QStringLiteral("https://example.com/dl"),
                     QStringLiteral("9.0.0"));
    settle();
    auto *dialog = top<UpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), UpdateDialog::kWidth);
    EXPECT_TRUE(dialog->actionBar()->negativeButton() == nullptr || dialog->actionBar()->negativeButton()->isHidden());
    EXPECT_TRUE(dialog->titleLabel()->text().endsWith(" V9.0.0"));
    clickAt(QPoint(5, 5));
    EXPECT_TRUE(checkUpdateDialog());
    click(dialog->actionBar()->positiveButton());
    EXPECT_EQ(opened, QStringList{"https://example.com/dl"});
    EXPECT_TRUE(checkUpdateDialog());
}

TEST_F(AppMenus, OrdinaryUpdateClosesAfterDownloadingAndOnlyWebLinksOpen)
{
    const struct {
        const char *link;
        bool opens;
    } cases[] = {{"https://example.com/dl", true}, {"http://example.com/dl", true}, {"", false},
                 {"file:///etc/passwd", false},    {"javascript:alert(1)", false}, {"ftp://example.com/x", false}};
    for (const auto &c : cases) {
        opened.clear();
        showUpdateDialog(QStringLiteral("notes"), false, false, QString::fromLatin1(c.link), QStringLiteral("9.0.0"));
        settle();
        auto *dialog = top<UpdateDialog>();
        ASSERT_NE(dialog, nullptr) << c.link;
        EXPECT_TRUE(dialog->actionBar()->negativeButton()->isVisibleTo(dialog));
        click(dialog->actionBar()->positiveButton());
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.link;
        EXPECT_FALSE(checkUpdateDialog()) << c.link;
    }
    showUpdateDialog(QStringLiteral("notes"), false, false, QStringLiteral("https://example.com/dl"),
                     QStringLiteral("9.0.0"));
    settle();
    clickAt(QPoint(5, 5));
    EXPECT_FALSE(checkUpdateDialog());
}

TEST_F(AppMenus, PrintModeGivesTheChosenEntryOrNone)
{
    for (int row : {0, 1}) {
        auto mode = showPrintModeDialog(anchor());
        settle();
        auto *menu = top<PrintModeDialog>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->rows().size(), 2);
        menu->rows().at(row)->tap();
        waitFor(mode);
        EXPECT_EQ(mode.result(), std::optional<int>(row));
    }
    auto mode = showPrintModeDialog(anchor());
    settle();
    clickAt(QPoint(5, 600));
    waitFor(mode);
    EXPECT_EQ(mode.result(), std::nullopt);
}

TEST_F(AppMenus, PrintDebugSwitchMirrorsTheStoredFlagAndThePathIsCopied)
{
    EXPECT_TRUE(AppSettings::printSaveLog.set(false));
    PrinterUtil::debugPath = QStringLiteral("/tmp/cache/ospry/debug");
    showPrintDebugDialog();
    settle();
    auto *dialog = top<PrintDebugDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->saveLog());
    click(dialog->checkBox());
    EXPECT_TRUE(AppSettings::printSaveLog.get());
    EXPECT_TRUE(PrinterUtil::saveLog);
    click(dialog->checkBox());
    EXPECT_FALSE(AppSettings::printSaveLog.get());
    EXPECT_FALSE(PrinterUtil::saveLog);

    // Closing in between keeps what was stored last.
    click(dialog->checkBox());
    BNDialogHelper::dismiss();
    settle();
    showPrintDebugDialog();
    settle();
    ASSERT_NE(top<PrintDebugDialog>(), nullptr);
    EXPECT_TRUE(top<PrintDebugDialog>()->saveLog());

    click(top<PrintDebugDialog>()->pathLabel());
    EXPECT_EQ(QApplication::clipboard()->text(), PrinterUtil::debugPath);
    EXPECT_TRUE(toasts.contains(en("success_copy")));
    EXPECT_TRUE(AppSettings::printSaveLog.set(false));
    PrinterUtil::saveLog = false;
}

TEST_F(AppMenus, AChoiceThePreferencesCannotKeepSaysSoAndTheHostChoiceEndsNothing)
{
    openWindow();
    // The preference file is a folder now, so nothing can be written to it.
    const QString store = CacheHelper::filePath() + QStringLiteral("/preferences.json");
    ASSERT_TRUE(QFile::rename(store, store + QStringLiteral(".kept")));
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/blocked")));
    const struct {
        const char *choice;
        std::function<void()> make;
    } choices[] = {
        {"unit", [] { AppUnitDialog::choose(eventBus(), UnitType::inch); }},
        {"print log",
         [this] {
             showPrintDebugDialog();
             settle();
             click(top<PrintDebugDialog>()->checkBox());
             BNDialogHelper::dismiss();
         }},
        {"host",
         [this] {
             auto ended = HostPicker::choose(ScreenSettings::application(), NetHost::regionalHost());
             settle();
             press(BNDialogButtonType::positive);
             waitFor(ended);
             EXPECT_FALSE(ended.result());
         }},
    };
    for (const auto &c : choices) {
        toasts.clear();
        c.make();
        // The store writes behind: its file's refusal comes back a moment later, undone and said once.
        EXPECT_TRUE(waitUntil([&] { return !toasts.isEmpty() && !CacheHelper::writing(); })) << c.choice;
        settle();
        // What was not kept is said, and that the store's file could not be written.
        EXPECT_EQ(toasts, QStringList{en("failure_save_because").arg(en("failure_write_unknown"), en("failure_not_kept_setting"))})
            << c.choice;
    }
    EXPECT_EQ(windowCloses, 0) << "closing would start again on the former host";
    QDir(store).removeRecursively();
    ASSERT_TRUE(QFile::rename(store + QStringLiteral(".kept"), store));
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    EXPECT_TRUE(AppSettings::printSaveLog.set(false));
    PrinterUtil::saveLog = false;
}

TEST_F(AppMenus, HostPickerOffersOnlyHostsATokenMayReach)
{
    const QStringList hosts = {"http://127.0.0.1:8787", "http://127.0.0.1:8787", "http://api.example.com",
                               "https://api-cn.tagwell.example", "ftp://api.example.com", "https://api.tagwell.example"};
    EXPECT_EQ(HostPicker::offered(hosts), (QStringList{"http://127.0.0.1:8787", "http://127.0.0.1:8787",
                                                       "https://api-cn.tagwell.example", "https://api.tagwell.example"}));
    const QStringList list = HostPicker::hostList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(0), list.at(1));
    EXPECT_EQ(list.at(2), NetHost::regionalHost());
    EXPECT_EQ(list.at(3), NetHost::globalHost());
}

TEST_F(AppMenus, ChoosingAnotherHostForgetsTheTokenAndEndsThroughTheExitQuestions)
{
    openWindow();
    CacheUtil::setToken(QStringLiteral("secret"));
    auto ended = HostPicker::choose(ScreenSettings::application(), QStringLiteral("https://api-cn.tagwell.example"));
    settle();
    ASSERT_NE(alert(), nullptr); // "exit Tagwell?"
    EXPECT_EQ(AppSettings::hostCustom.get(), QString());
    press(BNDialogButtonType::positive);
    waitFor(ended);
    EXPECT_TRUE(ended.result());
    EXPECT_EQ(AppSettings::hostCustom.get(), "https://api-cn.tagwell.example");
    EXPECT_EQ(CacheUtil::getToken(), QString());
    EXPECT_EQ(windowCloses, 1);

    // The host in use keeps its token.
    CacheUtil::setToken(QStringLiteral("secret"));
    ended = HostPicker::choose(ScreenSettings::application(), server.origin());
    settle();
    press(BNDialogButtonType::positive);
    waitFor(ended);
    EXPECT_EQ(CacheUtil::getToken(), "secret");
    EXPECT_EQ(windowCloses, 2);

    // A token of one of the product's hosts stays for the other.
    EXPECT_TRUE(AppSettings::tokenOrigin.set(NetHost::globalHost()));
    ended = HostPicker::choose(ScreenSettings::application(), NetHost::regionalHost());
    settle();
    press(BNDialogButtonType::positive);
    waitFor(ended);
    EXPECT_EQ(CacheUtil::getToken(), "secret");
    EXPECT_EQ(windowCloses, 3);
}

TEST_F(AppMenus, AnUnsavedLabelIsAskedAboutAndADismissedQuestionChangesNothing)
{
    openWindow();
    QList<FakeTemplatePage *> pages = openLabels({"Box"});
    pages.at(0)->old = false;
    CacheUtil::setToken(QStringLiteral("secret"));
    auto ended = HostPicker::choose(ScreenSettings::application(), QStringLiteral("https://api-cn.tagwell.example"));
    wait(AppChannel::kSaveTipDelayMs);
    ASSERT_NE(alert(), nullptr);
    EXPECT_TRUE(log.contains("isOld Box"));
    BNDialogHelper::dismiss();
    waitFor(ended);
    EXPECT_FALSE(ended.result());
    EXPECT_EQ(AppSettings::hostCustom.get(), QString());
    EXPECT_EQ(CacheUtil::getToken(), "secret");
    EXPECT_EQ(windowCloses, 0);
    EXPECT_EQ(tabTitles(), QStringList{"Box"});
    CacheUtil::setToken(QString());
}

} // namespace app_menus_test
