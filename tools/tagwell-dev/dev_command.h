// A subcommand of tagwell-dev. Each command's file registers itself with TAGWELL_DEV_COMMAND.
#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

struct DevCommand {
    const char *name;
    const char *summary;
    // What `tagwell-dev <name> --help` prints; the tool answers --help and -h itself, before run.
    const char *usage;
    // Arguments after the command's name; returns the process exit code.
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

// Exit code of a command called with wrong arguments.
constexpr int kDevUsageExit = 2;

// Reports wrong arguments: the reason (when given) and the usage on err; returns kDevUsageExit.
int devUsageError(QTextStream &err, const char *usage, const QString &reason = {});

class DevCommandRegistry {
public:
    static std::vector<DevCommand> &commands();
    static bool add(const DevCommand &command);
    // What a command leaves to the end of a run that ends at once (print), run after the stores' last write.
    static std::vector<std::function<void()>> &atEnd();
};

#define TAGWELL_DEV_CONCAT_INNER(a, b) a##b
#define TAGWELL_DEV_CONCAT(a, b) TAGWELL_DEV_CONCAT_INNER(a, b)
#define TAGWELL_DEV_COMMAND(name, summary, usage, fn)                                                  \
    static const bool TAGWELL_DEV_CONCAT(tagwellDevCommand_, __COUNTER__) =                               \
        DevCommandRegistry::add({name, summary, usage, fn})
