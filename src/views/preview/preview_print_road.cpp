#include "views/preview/preview_print_road.h"

#include "utils/printer_util.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void later(std::function<void()> job)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(job));
}

} // namespace

PreviewPrintRoad PreviewPrintRoad::printerUtil()
{
    PreviewPrintRoad road;
    road.printTemplate = [](int copies, int mirror, int direction, bool redBlack, const TemplateBean &templateBean) {
        later([=] { PrinterUtil::printTemplate(copies, mirror, direction, redBlack, templateBean); });
    };
    road.printTemplateExcel = [](bool collate, int copies, int mirror, int direction, bool redBlack,
                                 const TemplateBean &templateBean, const QList<LabelTemplateStoragePtr> &rows) {
        later([=] { PrinterUtil::printTemplateExcel(collate, copies, mirror, direction, redBlack, templateBean, rows); });
    };
    road.printTemplateSerial = [](bool collate, int copies, int last, int mirror, int direction, bool redBlack,
                                  int first, const TemplateBean &templateBean) {
        later([=] {
            PrinterUtil::printTemplateSerial(collate, copies, last, mirror, direction, redBlack, first, templateBean);
        });
    };
    road.printPdf = [](bool collate, int copies, const QList<HomePdfDetailBean> &labels, int mirror, int direction,
                       const HomePdfSettingBean &settings, const QString &fileName) {
        later([=] { PrinterUtil::printPdf(collate, copies, labels, mirror, direction, settings, fileName); });
    };
    return road;
}

PreviewPrintRoad &PreviewPrintRoad::current()
{
    static PreviewPrintRoad road = printerUtil();
    return road;
}
