/*
 * Sets up the root widget and connects the application's toast, loading, dialog and file-choosing
 * hooks to the design kit and to Qt. The constructor installs the hooks, subscribes to language
 * changes and ends in the first build, and a later language change runs build again. The home page
 * comes from a registration shared by the whole process, whose generation number tells build
 * whether to keep the page or replace it. The first show starts the controller's work through a
 * timer. The destructor detaches what the constructor attached, since the hooks refer to the
 * overlay and the window.
 */
#include "app/window_app.h"

#include "app/utils/app_services.h"

#include "app/app_theme.h"
#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_events.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/toolkit_translation.h"
#include "app/window_app_logic.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_loading_widget.h"
#include "design/bn_toast_widget.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The generation starts at 1 and a window's own number at 0, so a window that has not built yet
// never matches. If a window built with 1 and setHomeBuilder raises it to 2, the next build
// replaces the page.
struct HomeRegistration {
    WindowApp::HomeBuilder builder;
    quint64 generation = 1;
};

HomeRegistration &homeRegistration()
{
    // Created at first use, so a builder can be registered before any window exists.
    static HomeRegistration registration;
    return registration;
}

} // namespace

void WindowApp::setHomeBuilder(HomeBuilder builder)
{
    HomeRegistration &registration = homeRegistration();
    registration.builder = std::move(builder);
    ++registration.generation;
}

void WindowApp::installDialogHooks(QWidget *window)
{
    // The kit takes its arguments in another order than these hooks do: the input hook gets the
    // title first and passes it last, and the message hook moves the title and negative text into
    // options.
    AppOverlay::setDialogs(
        {[](const QString &title, const QString &message, const QString &negative, const QString &positive) {
             BNMessageAlertOptions options;
             options.title = title;
             options.negativeText = negative;
             return BNDialogHelper::showMessageAlertDialog(message, positive, options);
         },
         [](const QString &message, const QString &negative, const QString &positive, const QString &positive2) {
             return BNDialogHelper::showMessageAlertThreeDialog(message, negative, positive, positive2);
         },
         [](const QString &title, const QString &hint, const QString &text, const QString &negative,
            const QString &positive) {
             return BNDialogHelper::showInputAlertDialog(hint, negative, positive, text, title);
         }});
    // The chooser can outlive the window, so it holds a QPointer: once the window is gone the
    // dialog opens without a parent.
    PickUtil::setChooser([window = QPointer<QWidget>(window)](const PickUtil::PickRequest &request) -> std::optional<QString> {
        QStringList patterns;
        for (const QString &extension : request.extensions)
            patterns << QStringLiteral("*.") + extension;
        // The extensions png and jpg give the filter "(*.png *.jpg)".
        const QString path = QFileDialog::getOpenFileName(window.data(), QString(), request.folder,
                                                          QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
        // A cancelled dialog returns an empty path, which is passed on as no choice.
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    });
    PickUtil::setSaveChooser([window = QPointer<QWidget>(window)](const PickUtil::SaveRequest &request) -> std::optional<QString> {
        // Without an extension the filter stays empty and the dialog does not narrow the files.
        const QString filter = request.extension.isEmpty() ? QString() : QStringLiteral("(*.%1)").arg(request.extension);
        const QString path = QFileDialog::getSaveFileName(window.data(), request.title,
                                                          QDir(request.folder).filePath(request.fileName), filter);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    });
}

WindowApp::WindowApp(OverlayManager &overlay, const AppServices &services, QWidget *parent)
    : QWidget(parent), overlay_(overlay), locator_(services.locator)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);

    // The controller is registered before the window can be shown, because the timer started by
    // showEvent looks it up in the locator.
    locator_.put(std::make_unique<WindowAppLogic>());

    overlay.setHost(this);
    overlay.setLoadingBuilder([](const QString &text) { return new BNLoadingWidget(text); });
    overlay.setToastBuilder([](const QString &text) { return new BNToastWidget(text); });
    // These hooks hold the overlay by reference, so it has to live at least as long as this
    // window, whose destructor takes them out.
    AppOverlay::setToastSink([&overlay](const QString &text) { overlay.showToast(text); });
    AppOverlay::setLoadingTextHooks([&overlay](const QString &message) { overlay.showLoading(message); },
                                    [&overlay] { overlay.closeLoading(); });
    installDialogHooks(this);

    languageChange_ = services.bus.on<LanguageChangeEvent>([this](const LanguageChangeEvent &) { build(); });
    build();
}

WindowApp::~WindowApp()
{
    // Cancelled first, so that no language change can call build on a window being taken apart.
    languageChange_.cancel();
    AppOverlay::setToastSink(nullptr);
    AppOverlay::setLoadingHooks(nullptr, nullptr);
    AppOverlay::setDialogs({});
    PickUtil::setChooser({});
    PickUtil::setSaveChooser({});
    // Another window may have become the host meanwhile, and its place must not be cleared.
    if (overlay_.host() == this)
        overlay_.setHost(nullptr);
    locator_.remove<WindowAppLogic>();
}

void WindowApp::build()
{
    // The locale is settled first: Qt's default locale and its translator take it directly, and
    // the label lookup below reads the locale code when a label is asked for.
    const QString locale = LocaleUtil::updateLocal();
    QLocale::setDefault(QLocale(locale));
    ToolkitTranslation::follow(locale);
    // The kits' own labels ("Cancel", "Tip" …) come from the application's tables, in the locale in force.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), LocaleUtil::getLocaleCode(), key);
    });
    LocaleTextUtil::loadData();

    const QString title = AppTheme::title();
    setWindowTitle(title);
    // Inside another window this widget's own title is not visible, so the enclosing window gets
    // it too.
    if (window() != this)
        window()->setWindowTitle(title);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setPalette(AppTheme::palette());
    setPalette(AppTheme::palette());

    const HomeRegistration &registration = homeRegistration();
    if (home_ && homeGeneration_ == registration.generation) {
        // Every window hears of it, not only the home: open dialogs, menus and flyouts are windows of their
        // own. A widget passes the event on to all its children.
        QEvent change(QEvent::LanguageChange);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // A handler may close and delete windows further down the list, so the targets are held as
        // QPointers and checked just before sending. The home is reached through its own top-level
        // window.
        for (const QPointer<QWidget> &target : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
            if (target)
                QCoreApplication::sendEvent(target, &change);
        }
    } else {
        // Reached on the first build, after a new builder, or when the page was deleted elsewhere
        // and the QPointer became null; deleting null does nothing.
        delete home_;
        home_ = registration.builder ? registration.builder(this) : new QWidget(this);
        homeGeneration_ = registration.generation;
        layout()->addWidget(home_);
    }
    emit built();
}

void WindowApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown, and the start-up work
    // belongs to the first.
    if (shown_)
        return;
    shown_ = true;
    // After the first frame, so that nothing it does holds the window back.
    QTimer::singleShot(0, this, [this] {
        // Looked up when the timer fires and not captured, as the locator owns the controller;
        // with this window as context the timer does not fire after its destruction.
        if (auto *logic = locator_.find<WindowAppLogic>())
            logic->onReady();
    });
}
