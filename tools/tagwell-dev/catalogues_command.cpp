// tagwell-dev catalogues: loads the server catalogues as the home page does at start and tells where each
// came from, so a developer sees the cache, the shipped defaults and TAGWELL_API's server at work.
#include "dev_command.h"

#include "app/net/net_client.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/catalogues.h"

#include <QEventLoop>
#include <QFutureWatcher>

namespace catalogues_dev {

// Starts the catalogue loads together, waits for all of them in a local event loop, and then
// prints one line per catalogue from what the loads left in the Catalogues singleton. The cache
// and the network client are set up before the first load starts. The counts are read only after
// the wait, and the names in that table also look up the source of each catalogue.
constexpr const char *kUsage =
    "usage: tagwell-dev catalogues --data DIR\n"
    "Loads every server catalogue with DIR as the support folder (the configuration loads, the areas and the\n"
    "tutorial link), waits for all, and prints per catalogue its name, its number of entries and where they\n"
    "came from: cache, asset or server (none when nothing had any). The server is TAGWELL_API's when set.\n";

const char *sourceName(Catalogues::Source source)
{
    switch (source) {
    case Catalogues::Source::cache: return "cache";
    case Catalogues::Source::asset: return "asset";
    case Catalogues::Source::server: return "server";
    case Catalogues::Source::none: break;
    }
    return "none";
}

int runCatalogues(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2 || args[0] != QLatin1String("--data"))
        return devUsageError(err, kUsage);
    // Catalogues need no secrets: the desktop's credential store is left alone.
    CacheUtil::init(args[1], std::make_unique<MemoryCredentialStore>());
    netClient().configNet();

    Catalogues &catalogues = Catalogues::instance();
    // The loads run side by side. The tutorial link's future carries a value, which the
    // continuation drops so that it fits the list of QFuture<void>.
    QList<QFuture<void>> loads{catalogues.loadConfig(false), catalogues.loadOnceConfig(), catalogues.loadAllArea(),
                               catalogues.loadCourse().then([](const CourseBean &) {})};
    QEventLoop loop;
    QFutureWatcher<QList<QFuture<void>>> watcher;
    // Connected before the future is set, so the end of the loads cannot slip by before anyone
    // listens.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtFuture::whenAll(loads.begin(), loads.end()));
    // With the loads already done there is nothing to wait for, and the loop is not entered. There
    // is no time-out: the command takes as long as the slowest load.
    if (!watcher.isFinished())
        loop.exec();

    const std::pair<const char *, qsizetype> counts[] = {
        {"symbols", Catalogues::instance().template_symbols.get().size()},
        {"icons", Catalogues::instance().template_icons.get().size()},
        {"shapes", Catalogues::instance().template_shapes.get().size()},
        {"font_groups", Catalogues::instance().font_groups.get().size()},
        {"classifications", Catalogues::instance().classification_structures.get().size()},
        {"areas", Catalogues::instance().all_area.get().size()},
        {"phone_countries", Catalogues::instance().all_phone_country.get().size()},
        {"device_config", Catalogues::instance().printer_config.get().size()},
        // Without a stored or served list the built-in prefixes count, coming from "none".
        {"device_prefix", AttributeTool::ALLOW_NAME.size()},
        {"common_url", Catalogues::instance().commonUrlBean.get().values.size()},
        {"course", Catalogues::instance().course_mine.get().link.isEmpty() ? 0 : 1},
    };
    // The name printed is also the key into sources, so a row renamed in the table would no longer
    // find its source.
    for (const auto &[name, count] : counts)
        out << name << ' ' << count << ' ' << sourceName(Catalogues::instance().sources.value(QString::fromLatin1(name))) << '\n';
    // Counts of 0 and the source "none" are results to show, not failures, so the exit code stays
    // 0.
    return 0;
}

} // namespace catalogues_dev

TAGWELL_DEV_COMMAND("catalogues", "loads the server catalogues and tells where each came from (--data DIR)", catalogues_dev::kUsage,
                    catalogues_dev::runCatalogues);
