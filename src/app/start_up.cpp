#include "app/start_up.h"

#include "app/app_version.h"
#include "app/utils/app_frame.h"
#include "app/utils/share_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QWidget>

namespace {

// The options every Qt application takes (QGuiApplication's, QApplication's and the X11 platform's), by
// whether a value follows them. Qt reads them with one dash or two, and the ones with a value also as
// "-name=value".
enum class QtOption { none, flag, withValue };

QtOption qtOption(const QString &argument)
{
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("session"), QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("qmljsdebugger"), QStringLiteral("display"),
        QStringLiteral("geometry"), QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("icon"),
        QStringLiteral("visual"), QStringLiteral("ncols"), QStringLiteral("dialogs"), QStringLiteral("fontengine")};
    static const QStringList flags = {QStringLiteral("reverse"),  QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                      QStringLiteral("dograb"),   QStringLiteral("sync"),        QStringLiteral("cmap"),
                                      QStringLiteral("testability")};
    if (!argument.startsWith(QLatin1Char('-')))
        return QtOption::none;
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals > 0)
        return withValue.contains(name.left(equals)) ? QtOption::flag : QtOption::none;
    if (withValue.contains(name))
        return QtOption::withValue;
    return flags.contains(name) ? QtOption::flag : QtOption::none;
}

} // namespace

StartArguments StartUp::parse(const QStringList &arguments)
{
    StartArguments read;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help")) {
            read.ask = StartArguments::Ask::help;
        } else if (argument == QLatin1String("--version")) {
            if (read.ask == StartArguments::Ask::run)
                read.ask = StartArguments::Ask::version;
        } else if (argument == QLatin1String("--data")) {
            if (i + 1 >= arguments.size()) {
                read.error = QStringLiteral("--data needs a folder");
                break;
            }
            read.dataDir = arguments.at(++i);
        } else if (argument == QLatin1String("--fake-printer")) {
            if (i + 1 >= arguments.size()) {
                read.error = QStringLiteral("--fake-printer needs a file");
                break;
            }
            read.fakePrinter = arguments.at(++i);
        } else if (const QtOption option = qtOption(argument); option != QtOption::none) {
            // Qt's own: QApplication reads it (and its value) from the same line.
            if (option == QtOption::withValue)
                ++i;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            read.error = QStringLiteral("unknown option %1").arg(argument);
            break;
        } else {
            read.user.append(argument);
        }
    }
    if (!read.error.isEmpty())
        read.ask = StartArguments::Ask::wrong;
    return read;
}

QString StartUp::usage()
{
    return QStringLiteral(
        "usage: tagwell [--data DIR] [--fake-printer CONFIG] [DOCUMENT.tqz]\n"
        "\n"
        "Starts the label designer. A template document (.tqz) opens in an editor tab; a start while\n"
        "Tagwell runs hands its document to the running window and ends.\n"
        "\n"
        "  --data DIR             keep the support folder (settings, template database, logs) and the\n"
        "                         temporary files under DIR instead of the user's own folders\n"
        "  --help                 print this text and end\n"
        "  --version              print the version and end\n"
        "\n"
        "The options every Qt application takes (-platform NAME, -style NAME, -reverse, ...) are passed on\n"
        "to Qt.\n"
        "\n"
        "Development:\n"
        "  --fake-printer CONFIG  the scripted Bluetooth printer \"Tagwell Fake\" in place of the adapter,\n"
        "                         configured by CONFIG (a printer configuration JSON, as\n"
        "                         `tagwell-dev print --config` takes); what it receives is appended to\n"
        "                         fake-printer.bin in the support folder\n"
        "  TAGWELL_API=ORIGIN     talk to this API origin instead of the product's hosts, for example the\n"
        "                         local server of `tagwell-dev api-server` (http on loopback only)\n");
}

std::optional<int> StartUp::answer(const StartArguments &arguments)
{
    switch (arguments.ask) {
    case StartArguments::Ask::run:
        return std::nullopt;
    case StartArguments::Ask::help:
        QTextStream(stdout) << usage();
        return 0;
    case StartArguments::Ask::version:
        QTextStream(stdout) << "tagwell " << AppVersion::text << '\n';
        return 0;
    case StartArguments::Ask::wrong:
        QTextStream(stderr) << "tagwell: " << arguments.error << "\n\n" << usage();
        return 2;
    }
    return 2;
}

std::optional<QString> StartUp::resolveDocuments(StartArguments &arguments, const QString &startFolder)
{
    const QDir from(startFolder);
    for (QString &document : arguments.user)
        document = QDir::cleanPath(from.absoluteFilePath(document));
    if (arguments.user.isEmpty() || QFileInfo::exists(arguments.user.first()))
        return std::nullopt;
    return QStringLiteral("no such file: %1").arg(arguments.user.first());
}

void StartUp::keepQtSettingsIn(const QString &folder)
{
    // Qt's own dialogs store under the fixed organisation "QtProject", whatever the application's names.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

void StartUp::configureWindow(QWidget &window)
{
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    window.setMinimumSize(AppFrame::mainMinSize);
    centre(window);
}

void StartUp::centre(QWidget &window)
{
    window.setMinimumSize(AppFrame::mainMinSize);
    window.resize(AppFrame::mainMinSize);
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), AppFrame::mainMinSize);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void StartUp::onSecondStart(const QStringList &arguments, QWidget *window)
{
    if (!arguments.isEmpty()) {
        ShareUtil::pendingPath = arguments.first();
        ShareUtil::push();
    }
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
