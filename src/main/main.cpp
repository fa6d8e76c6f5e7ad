// Application entry: one instance per user, its window, stores and current printer, then the root view.
#include "app/main_window_listener.h"
#include "app/net/net_host.h"
#include "app/start_up.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/share_util.h"
#include "app/utils/single_instance_guard.h"
#include "app/window_app.h"
#include "design/bn_text_fit.h"
#include "fake_peripheral/scripted_printer.h"
#include "main/screens.h"
#include "utils/printer_util.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The exit status of a build whose screens leave a dialog page without a builder.
constexpr int kIncompleteScreens = 3;
// The exit status of a start that found its support folder held by an instance it could not reach.
constexpr int kNoInstanceOfItsOwn = 4;

// "--fake-printer CONFIG": the scripted Bluetooth printer, configured by the file, stands in for the
// adapter, and what it receives is appended to a file in the support folder. Without the option the
// real adapter is used.
std::unique_ptr<fakeble::ScriptedPrinter> scriptedPrinter(const std::optional<QString> &path, bool &failed)
{
    if (!path)
        return nullptr;
    const fakeble::PrinterConfigRead read = fakeble::readPrinterConfig(*path);
    if (!read.config) {
        QTextStream(stderr) << "tagwell: " << read.error << '\n';
        failed = true;
        return nullptr;
    }
    const QString received = QDir(CacheHelper::filePath()).filePath(QStringLiteral("fake-printer.bin"));
    QTextStream(stderr) << "tagwell: the scripted printer appends what it receives to " << received << '\n';
    return std::make_unique<fakeble::ScriptedPrinter>(*read.config, nubo::BleClock::system(), received);
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before Qt starts, so that --help and --version need no display and create nothing.
    QStringList commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine << QString::fromLocal8Bit(argv[i]);
    StartArguments start = StartUp::parse(commandLine);
    if (const std::optional<int> code = StartUp::answer(start))
        return *code;
    if (const std::optional<QString> refusal = StartUp::resolveDocuments(start, QDir::currentPath())) {
        QTextStream(stderr) << "tagwell: " << *refusal << '\n';
        return StartUp::missingDocumentExit;
    }
    const QStringList &arguments = start.user;
    if (const auto refusal = NetHost::developmentHostRefusal()) {
        QTextStream(stderr) << "tagwell: " << *refusal << '\n';
        return NetHost::refusedHostExit;
    }

    // No allocator policy of the print processes here (page_memory.h): the editor makes and frees many small
    // and middle-sized blocks, and kept in the heap they stayed resident long after a large label was opened.
    // glibc's own policy takes a page-sized block from the heap once one has been freed, so a print job reuses
    // its page buffers all the same, and a freed heap top goes back to the system.
    QApplication app(argc, argv);
    BNElidingStyle::install();
    QApplication::setApplicationName(QStringLiteral("Tagwell"));
    QApplication::setOrganizationName(QStringLiteral("Tagwell"));

    // A later start hands its arguments to the running instance and ends without a window.
    // One instance per support folder: another --data folder runs beside it. Decided before any store opens.
    SingleInstanceGuard guard(
        QDir(start.dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : start.dataDir)
            .filePath(QLatin1String(CacheHelper::appId)));
    if (!guard.acquire(arguments)) {
        if (guard.refusal().isEmpty())
            return 0;
        QTextStream(stderr) << "tagwell: " << guard.refusal() << '\n';
        return kNoInstanceOfItsOwn;
    }

    QWidget window;
    StartUp::configureWindow(window);
    new MainWindowListener(&window);
    QObject::connect(&guard, &SingleInstanceGuard::secondStart, &window,
                     [&window](const QStringList &forwarded) { StartUp::onSecondStart(forwarded, &window); });

    // Any suffix: the home page's push drops what is not a template document.
    if (!arguments.isEmpty())
        ShareUtil::pendingPath = arguments.first();
    CacheUtil::init(start.dataDir);
    StartUp::keepQtSettingsIn(CacheHelper::filePath());
    bool badOption = false;
    const auto fakePrinter = scriptedPrinter(start.fakePrinter, badOption);
    if (badOption)
        return 2;
    // Restores the current printer from the settings; nothing after waits for it.
    QTimer::singleShot(0, &PrinterUtil::init);

    // Pages and dialogs of the screens register before the root view builds its home; a dialog page no
    // screen installed stops the start here, not at a user's first click.
    const ScreenContext context = applicationContext();
    if (const QStringList missing = installScreens(context); !missing.isEmpty()) {
        QTextStream(stderr) << "tagwell: no screen installs the dialog page(s) " << missing.join(QStringLiteral(", "))
                            << '\n';
        return kIncompleteScreens;
    }

    // The root view starts once the credential service answered for the stored sign-in (at most its
    // time-out), so the home page finds the user signed in; the event loop runs meanwhile.
    Credentials::loaded().then(&window, [&window, context] {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new WindowApp(context.overlay, context.services, &window));
        StartUp::centre(window);
        window.show();
        window.activateWindow();
    });
    return QApplication::exec();
}
