#include "views/preview/preview_print_road.h"

#include "app/utils/app_overlay.h"
#include "async/future_await.h"
#include "utils/printer_util.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTimer>

namespace {

QFuture<void> nextTurn()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(0, QCoreApplication::instance(), [promise] { promise->finish(); });
    return promise->future();
}

// Starts the job on the next turn of the event loop and puts a failure the road has not shown yet in front
// of the user: the preview that asked is closed by the time the job ends.
QFuture<PrintOutcome> later(std::function<QFuture<PrintOutcome>()> job)
{
    co_await nextTurn();
    const PrintOutcome outcome = co_await job();
    if (!outcome.ok() && !outcome.shown && !outcome.reason.isEmpty())
        AppOverlay::toast(outcome.reason);
    co_return outcome;
}

} // namespace

PreviewPrintRoad PreviewPrintRoad::printerUtil()
{
    PreviewPrintRoad road;
    road.printTemplate = [](int copies, int mirror, int direction, bool redBlack, const TemplateBean &templateBean) {
        return later([=] { return PrinterUtil::printTemplate(copies, mirror, direction, redBlack, templateBean); });
    };
    road.printTemplateExcel = [](bool collate, int copies, int mirror, int direction, bool redBlack,
                                 const TemplateBean &templateBean, const QList<LabelTemplateStoragePtr> &rows) {
        return later([=] {
            return PrinterUtil::printTemplateExcel(collate, copies, mirror, direction, redBlack, templateBean, rows);
        });
    };
    road.printTemplateSerial = [](bool collate, int copies, int last, int mirror, int direction, bool redBlack,
                                  int first, const TemplateBean &templateBean) {
        return later([=] {
            return PrinterUtil::printTemplateSerial(collate, copies, last, mirror, direction, redBlack, first,
                                                    templateBean);
        });
    };
    road.printPdf = [](bool collate, int copies, const QList<HomePdfDetailBean> &labels, int mirror, int direction,
                       const HomePdfSettingBean &settings, const QString &fileName) {
        return later([=] { return PrinterUtil::printPdf(collate, copies, labels, mirror, direction, settings, fileName); });
    };
    return road;
}

PreviewPrintRoad &PreviewPrintRoad::current()
{
    static PreviewPrintRoad road = printerUtil();
    return road;
}
