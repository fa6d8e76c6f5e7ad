// tagwell-dev open-label: a label document, or a template file, opened in its editor tab as the application
// opens it, timed from the open to the first paint of its canvas, with the memory the process holds once the
// tab has settled and the most it held on the way.
#include "dev_command.h"

#include "app/utils/app_services.h"
#include "main/screens.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/share_util.h"
#include "app/utils/template_opener.h"
#include "ostrel_view/label_canvas.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <functional>
#include <memory>

#include <sys/resource.h>

namespace open_label_dev {

constexpr const char *kUsage =
    "usage: tagwell-dev open-label DOC.json [--width W --height H]\n"
    "       tagwell-dev open-label FILE.tqz\n"
    "Opens the label document in an editor tab of 1250 x 700 pixels as the application opens a stored label\n"
    "(W x H mm, 50 x 30 by default, as its record says), or the template file as the application opens one\n"
    "handed to it (read on a worker, listed among the local templates, then given its tab), and prints, one\n"
    "per line:\n"
    "  first_paint_ms  from the open to the end of the canvas's first paint once the label is read\n"
    "  cpu_ms          the process's CPU time (user and system, every thread) over the same span\n"
    "  before_MB       the process's resident memory just before the open\n"
    "  peak_MB         the most resident memory the process held from the open until the tab had settled\n"
    "  resident_MB     the process's resident memory once the tab has settled\n"
    "  heap_MB         of that, what the allocator has handed out and not taken back\n";

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Notes the time (and the CPU time) once the canvas has painted the label read and the event queue has run dry
// after it. A label of large pictures is read on a worker while the tab already shows: its empty canvas painted
// first is not yet the label.
class FirstPaint : public QObject {
public:
    FirstPaint(const QElapsedTimer &clock, std::function<bool()> read) : clock_(clock), read_(std::move(read)) {}

    std::optional<qint64> doneMs;
    double doneCpuMs = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && qobject_cast<LabelCanvas *>(watched) && read_()) {
            painted_ = true;
            // A zero timer fires once the paint in progress, and what it queued, are done.
            QTimer::singleShot(0, this, [this] {
                doneMs = clock_.elapsed();
                doneCpuMs = cpuMilliseconds();
            });
        }
        return false;
    }

private:
    const QElapsedTimer &clock_;
    std::function<bool()> read_;
    bool painted_ = false;
};

// A figure of /proc/self/status in MB: VmRSS (resident now) or VmHWM (the most resident since the mark).
double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

// Starts the process's peak resident memory again from what it holds now (Linux 4.0 and later).
void markPeak()
{
    QFile marks(QStringLiteral("/proc/self/clear_refs"));
    if (marks.open(QIODevice::WriteOnly))
        marks.write("5");
}

// Opens the tab the way the main window does for a template file handed to the application.
class TabOpener : public TemplateOpener {
public:
    std::unique_ptr<NewTemplatePage> page;

    void openTemplate(std::shared_ptr<TemplateBean> bean) override
    {
        page = std::make_unique<NewTemplatePage>(applicationContext(), *bean);
        page->resize(1250, 700);
        page->show();
    }
};

double heapMegabytes()
{
#ifdef __GLIBC__
    return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1024.0 * 1024.0);
#else
    return -1;
#endif
}

int openLabel(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-')))
        return devUsageError(err, kUsage);
    double width = 50;
    double height = 30;
    for (qsizetype at = 1; at < args.size(); at += 2) {
        bool numeric = false;
        const double value = at + 1 < args.size() ? args[at + 1].toDouble(&numeric) : 0;
        if (!numeric || value <= 0)
            return devUsageError(err, kUsage, QStringLiteral("open-label: bad option %1").arg(args[at]));
        if (args[at] == QLatin1String("--width"))
            width = value;
        else if (args[at] == QLatin1String("--height"))
            height = value;
        else
            return devUsageError(err, kUsage, QStringLiteral("open-label: unknown option %1").arg(args[at]));
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "open-label: cannot read " << args[0] << ": " << file.errorString() << '\n';
        return 2;
    }
    QTemporaryDir scratch;
    if (!CacheHelper::isInitialized())
        CacheHelper::initUnder(scratch.path());
    const bool templateFile = args[0].endsWith(QLatin1String(".tqz"));

    TemplateBean label;
    label.title = QStringLiteral("Large label");
    label.width = width;
    label.height = height;
    if (!templateFile)
        label.editJsonString = file.readAll();
    file.close();
    TabOpener opener;
    if (templateFile) {
        CacheDBUtil::init();
        ServiceLocator::instance().put<TemplateOpener>(&opener);
    }

    QElapsedTimer clock;
    // The tab has read its label once it has taken its snapshot of it.
    FirstPaint watch(clock, [&opener] { return opener.page && opener.page->state().preEditJson.has_value(); });
    qApp->installEventFilter(&watch);
    const double before = residentMegabytes();
    markPeak();
    const double cpuAtOpen = cpuMilliseconds();
    clock.start();
    if (templateFile) {
        ShareUtil::pendingPath = QFileInfo(args[0]).absoluteFilePath();
        ShareUtil::push();
    } else {
        opener.openTemplate(std::make_shared<TemplateBean>(std::move(label)));
    }
    QElapsedTimer deadline;
    deadline.start();
    bool askedPaint = false;
    while (!watch.doneMs && deadline.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // A label read on a worker may have been painted on its way in, before the tab took its snapshot: the
        // canvas is asked to paint what it holds now, as a window shown again would.
        if (!askedPaint && !watch.doneMs && opener.page && opener.page->state().preEditJson) {
            askedPaint = true;
            for (LabelCanvas *canvas : opener.page->findChildren<LabelCanvas *>())
                canvas->update();
        }
    }
    qApp->removeEventFilter(&watch);
    if (!watch.doneMs) {
        err << "open-label: the canvas did not paint within a minute\n";
        return 1;
    }
    // What the tab starts after its first paint (its snapshot, late layouts) runs before the memory is read.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    out << "first_paint_ms " << *watch.doneMs << '\n';
    out << "cpu_ms " << QString::number(watch.doneCpuMs - cpuAtOpen, 'f', 0) << '\n';
    out << "before_MB " << QString::number(before, 'f', 1) << '\n';
    out << "peak_MB " << QString::number(statusMegabytes("VmHWM"), 'f', 1) << '\n';
    out << "resident_MB " << QString::number(residentMegabytes(), 'f', 1) << '\n';
    out << "heap_MB " << QString::number(heapMegabytes(), 'f', 1) << '\n';
    out.flush();
    if (templateFile)
        ServiceLocator::instance().remove<TemplateOpener>();
    opener.page.reset();
    return 0;
}

} // namespace open_label_dev

TAGWELL_DEV_COMMAND("open-label", "open a label in an editor tab: time to first paint, memory after",
                    open_label_dev::kUsage, open_label_dev::openLabel);
