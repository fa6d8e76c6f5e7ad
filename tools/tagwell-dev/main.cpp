// tagwell-dev: developer commands that reach the model code from a shell (rendering, printer streams).
#include "dev_command.h"

#include "app/net/net_host.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/page_memory.h"
#include "plugins/printer/print_page_builder.h"

#include <QApplication>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

std::vector<DevCommand> &DevCommandRegistry::commands()
{
    static std::vector<DevCommand> registered;
    return registered;
}

bool DevCommandRegistry::add(const DevCommand &command)
{
    commands().push_back(command);
    return true;
}

std::vector<std::function<void()>> &DevCommandRegistry::atEnd()
{
    static std::vector<std::function<void()>> ends;
    return ends;
}

int devUsageError(QTextStream &err, const char *usage, const QString &reason)
{
    if (!reason.isEmpty())
        err << reason << '\n';
    err << usage;
    return kDevUsageExit;
}

namespace {

bool isHelp(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

void printUsage(QTextStream &out)
{
    auto commands = DevCommandRegistry::commands();
    std::sort(commands.begin(), commands.end(),
              [](const DevCommand &a, const DevCommand &b) { return std::strcmp(a.name, b.name) < 0; });
    out << "usage: tagwell-dev [--data DIR] <command> [arguments]\n\n"
           "--data DIR keeps the application's support and temporary folders under DIR.\n\ncommands:\n";
    for (const auto &command : commands)
        out << "  " << QString::fromUtf8(command.name).leftJustified(20) << ' ' << command.summary << '\n';
    out << "\n'tagwell-dev <command> --help' describes one command.\n";
}

// The commands that print page after page keep their page buffers in the heap (page_memory.h); the others
// (the editor's open, the gallery) run with the allocator's own policy, as the application does.
bool printsPages(int argc, char *argv[])
{
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--data") == 0)
        at += 2;
    return at < argc && (std::strcmp(argv[at], "print") == 0 || std::strcmp(argv[at], "pdf-labels") == 0);
}

// Ends a print run once its job is written and its temporary folders are gone: what the pools were given is
// done and the stores hold every change, so the rest of an ordinary end (the application's and the
// translation tables' teardown, each pool thread joined) would only lengthen every run and change nothing.
[[noreturn]] void endNow(int code, QTextStream &out, QTextStream &err)
{
    out.flush();
    err.flush();
    QThreadPool::globalInstance()->waitForDone();
    // As an ordinary end does: a store that cannot be written says so in the log, the run's code stands.
    if (CacheHelper::isInitialized())
        CacheHelper::flush();
    for (const auto &end : DevCommandRegistry::atEnd())
        end();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int main(int argc, char *argv[])
{
    // A shell tool: it draws off-screen and never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (printsPages(argc, argv)) {
        keepPageBuffersInTheHeap();
        // The font configuration (its files and the font caches) loads while the application starts: the
        // painters' first font then finds it loaded instead of loading it on the job's way to its first page,
        // and a painter that starts before it is loaded waits for it rather than load it a second time.
        auto loaded = std::make_shared<std::promise<void>>();
        PrintPageBuilder::setFontConfigurationLoading(loaded->get_future().share());
        std::thread([loaded] {
            FcInit();
            loaded->set_value();
        }).detach();
    }
    // Widgets need a QApplication even off-screen (the control gallery draws real widgets).
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QApplication::arguments().mid(1);
    if (args.size() >= 2 && args.first() == QLatin1String("--data")) {
        CacheHelper::initUnder(args.at(1));
        args = args.mid(2);
    }
    if (args.isEmpty() || isHelp(args.first())) {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? kDevUsageExit : 0;
    }
    for (const auto &command : DevCommandRegistry::commands()) {
        if (args.first() != QLatin1String(command.name))
            continue;
        const QStringList commandArgs = args.mid(1);
        if (std::any_of(commandArgs.begin(), commandArgs.end(), isHelp)) {
            out << command.usage;
            return 0;
        }
        if (const auto refusal = NetHost::developmentHostRefusal()) {
            err << "tagwell-dev: " << *refusal << '\n';
            return NetHost::refusedHostExit;
        }
        const int code = command.run(commandArgs, out, err);
        if (std::strcmp(command.name, "print") == 0)
            endNow(code, out, err);
        return code;
    }
    err << "tagwell-dev: unknown command '" << args.first() << "'\n";
    printUsage(err);
    return kDevUsageExit;
}
