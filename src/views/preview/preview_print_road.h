// Where the previews hand their print jobs: the print entry points, each started without the preview
// waiting for it, each giving the job's outcome. Tests put a recorder in its place to read the exact calls.
#pragma once

#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/template_bean.h"
#include "plugins/printer/print_outcome.h"
#include "print/home_pdf_bean.h"
#include "label_document/entity/label_template_storage.h"

#include <QFuture>
#include <QList>

#include <functional>

struct PreviewPrintRoad {
    std::function<QFuture<PrintOutcome>(int copies, int mirror, int direction, bool redBlack, const TemplateBean &templateBean)>
        printTemplate;
    std::function<QFuture<PrintOutcome>(bool collate, int copies, int mirror, int direction, bool redBlack,
                       const TemplateBean &templateBean, const QList<LabelTemplateStoragePtr> &rows)>
        printTemplateExcel;
    // Serial numbers first to last, 1-based and inclusive.
    std::function<QFuture<PrintOutcome>(bool collate, int copies, int last, int mirror, int direction, bool redBlack, int first,
                       const TemplateBean &templateBean)>
        printTemplateSerial;
    std::function<QFuture<PrintOutcome>(bool collate, int copies, const QList<HomePdfDetailBean> &labels, int mirror, int direction,
                       const HomePdfSettingBean &settings, const QString &fileName)>
        printPdf;

    // The print entry points, each started on the next turn of the event loop: the preview that asked
    // has closed by then, and rendering and printing go on without it. A failure the print road did not
    // show is shown when the job ends.
    static PreviewPrintRoad printerUtil();
    // The road the previews use; the application's unless a test replaced it.
    static PreviewPrintRoad &current();
};
