// A subcommand of tagwell-dev. Each command's file registers itself with TAGWELL_DEV_COMMAND.
#pragma once

#include <QStringList>
#include <QTextStream>

#include <vector>

struct DevCommand {
    const char *name;
    const char *summary;
    // Arguments after the command's name; returns the process exit code.
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

class DevCommandRegistry {
public:
    static std::vector<DevCommand> &commands();
    static bool add(const DevCommand &command);
};

#define TAGWELL_DEV_CONCAT_INNER(a, b) a##b
#define TAGWELL_DEV_CONCAT(a, b) TAGWELL_DEV_CONCAT_INNER(a, b)
#define TAGWELL_DEV_COMMAND(name, summary, fn)                                                         \
    static const bool TAGWELL_DEV_CONCAT(tagwellDevCommand_, __COUNTER__) = DevCommandRegistry::add({name, summary, fn})
