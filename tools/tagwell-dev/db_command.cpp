// tagwell-dev db: the local template database as the application opens it.
#include "dev_command.h"

#include "app/utils/cache/db/app_database.h"

namespace {

// Opens the given file through AppDatabase, which creates or migrates it, and prints the schema
// version and the row count of both tables, or exits with 1.
constexpr const char *kUsage =
    "usage: tagwell-dev db migrate FILE\n"
    "Opens FILE as the application opens its \"UserDB.db\": a new file gets both tables, an older one is\n"
    "brought to the current schema. Prints the schema version and the rows of each table; a file that\n"
    "cannot be opened or migrated exits with 1 and is left as it was.\n";

int runDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2 || args[0] != QLatin1String("migrate"))
        return devUsageError(err, kUsage);
    AppDatabase db(args[1]);
    // The constructor's outcome is not asked for directly; a file that could not be opened shows
    // as one of these three values missing, and then none of them is printed.
    const auto version = db.userVersion();
    const auto templates = db.rowCount(false);
    const auto records = db.rowCount(true);
    if (!version || !templates || !records) {
        err << "tagwell-dev db: " << args[1] << " could not be opened as a template database\n";
        return 1;
    }
    out << "version " << *version << '\n' << "template " << *templates << " rows\n"
        << "record " << *records << " rows\n";
    return 0;
}

} // namespace

TAGWELL_DEV_COMMAND("db", "opens (creating or migrating) a template database: db migrate FILE", kUsage, runDb);
