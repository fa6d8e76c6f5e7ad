// Application entry: opens the local stores, folders and secrets, starts the UI and shows the main window.
#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "utils/printer_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_page.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// "--data DIR" keeps the support and temporary folders under DIR instead of the user's own.
QString dataOption(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--data"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagwell"));
    QApplication::setOrganizationName(QStringLiteral("Tagwell"));

    CacheUtil::init(dataOption(QApplication::arguments()));
    PrinterUtil::init();
    // The kits' own labels ("Cancel", "Tip" …) come from the application's tables, in the locale in force.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), LocaleUtil::getLocaleCode(), key);
    });

    constexpr QSize kInitialSize{1250, 700};
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tagwell"));
    window.setMinimumSize(kInitialSize);
    window.resize(kInitialSize);
    OverlayManager::instance().setHost(&window);
    installDialogRegistryHooks();
    ImageEditPage::installPage();
    AppOverlay::setToastSink([](const QString &text) { OverlayManager::instance().showToast(text); });
    AppOverlay::setLoadingHooks([] { OverlayManager::instance().showLoading(QString()); },
                                [] { OverlayManager::instance().closeLoading(); });
    window.show();
    return QApplication::exec();
}
