// The root view: the shell every screen lives in. It applies the title, theme, locale and translations,
// hosts the overlays (dialogs, toasts, loading) and shows the home page, and builds again when the
// language changes.
#pragma once

#include "app/utils/event_bus.h"

#include <QPointer>
#include <QWidget>

#include <functional>

struct AppServices;
class OverlayManager;
class ServiceLocator;

class WindowApp : public QWidget {
    Q_OBJECT
public:
    using HomeBuilder = std::function<QWidget *(QWidget *parent)>;

    // The page shown as home; the main window registers its page here. Without one the home is an empty
    // page. A new builder takes effect at the next build.
    static void setHomeBuilder(HomeBuilder builder);
    // Points model code's alert dialogs at the kit's dialogs and its file choosing at the system's
    // open-file dialog over `window`.
    static void installDialogHooks(QWidget *window);

    // The window hosts `overlay`; its controller is found through the services' locator while it stands, and
    // a language change heard on their bus builds it again.
    WindowApp(OverlayManager &overlay, const AppServices &services, QWidget *parent = nullptr);
    ~WindowApp() override;

    // Applies the locale of the settings or the system, the title, the theme and the cached texts. The home
    // page is built once per builder and kept across builds, so open labels survive a language change; it
    // receives QEvent::LanguageChange instead, as do all its children and every other window.
    void build();

    QWidget *home() const { return home_; }

signals:
    void built();

protected:
    void showEvent(QShowEvent *event) override;

private:
    OverlayManager &overlay_;
    ServiceLocator &locator_;
    QPointer<QWidget> home_;
    quint64 homeGeneration_ = 0;
    bool shown_ = false;
    EventSubscription languageChange_;
};
