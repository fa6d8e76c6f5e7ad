// What the preview tests share: a shown overlay host with the previews registered, a printer whose state
// the test sets, a recorder in place of the print entry points, and labels of the tea fixture.
#pragma once

#include "app/fake_printer_status.h"
#include "app/utils/app_overlay.h"
#include "app/utils/current_printer.h"
#include "app/utils/service_locator.h"
#include "async/future_await.h"
#include "print/pdf_image_util.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "app/utils/app_services.h"
#include "views/preview/preview_pages.h"
#include "support/wait_until.h"
#include "views/preview/preview_print_road.h"

#include "../dialog/dialog_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <nlohmann/json.hpp>

namespace preview_test {

inline QByteArray fixture(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("TAGWELL_FIXTURES")).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return PdfImageUtil::covertImage(image);
}

// The tea label with its name text and its barcode set to the name, one per data row, so a printed row
// can be read back.
inline LabelTemplateStoragePtr teaRow(const QString &name)
{
    auto json = nlohmann::ordered_json::parse(fixture(QStringLiteral("print/tea_label.json")).toStdString());
    for (auto &node : json["templates"]) {
        if (node["code"] == "text") {
            node["text"] = name.toStdString();
            node["var_value"] = name.toStdString();
        } else if (node["code"] == "barcode") {
            node["content"] = name.toStdString();
            node["var_value"] = name.toStdString();
        }
    }
    return LabelTemplateStorage::read(json).storage;
}

inline QList<LabelTemplateStoragePtr> teaRows(int count)
{
    QList<LabelTemplateStoragePtr> rows;
    for (int at = 1; at <= count; ++at)
        rows << teaRow(QStringLiteral("Tea %1").arg(at));
    return rows;
}

inline TemplateBean teaLabel()
{
    TemplateBean bean;
    bean.title = QStringLiteral("Tea");
    bean.width = 40;
    bean.height = 30;
    bean.column_count = 1;
    bean.editCoverData = png(480, 360, Qt::green);
    bean.printData = png(480, 360, Qt::black);
    bean.editJsonString = fixture(QStringLiteral("print/tea_label.json"));
    return bean;
}

using app_test::FakeStatus;

// One call of a print entry point as the preview made it.
struct PrintCall {
    QString entry;
    bool collate = false;
    int copies = 0;
    int mirror = 0;
    int direction = 0;
    bool redBlack = false;
    int first = 0;
    int last = 0;
    TemplateBean templateBean;
    QList<LabelTemplateStoragePtr> rows;
    QList<HomePdfDetailBean> labels;
    QString fileName;
};

class PreviewFixture : public DialogFixture {
protected:
    FakeStatus status;
    QList<PrintCall> calls;
    // What the recorded road says of every job it is handed.
    PrintOutcome outcome = PrintOutcome::printed();

    void SetUp() override
    {
        DialogFixture::SetUp();
        ServiceLocator::instance().put<PrinterStatus>(&status);
        CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Office"), QStringLiteral("Office")));
        PreviewPages::install(AppServices::application());
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        dialogPages().printer = [] {
            auto *page = new QWidget;
            page->setFixedSize(200, 100);
            return page;
        };
        PreviewPrintRoad &road = PreviewPrintRoad::current();
        road.printTemplate = [this](int copies, int mirror, int direction, bool redBlack, const TemplateBean &bean) {
            calls << PrintCall{"printTemplate", false, copies, mirror, direction, redBlack, 0, 0, bean, {}, {}, {}};
            return readyFuture(outcome);
        };
        road.printTemplateExcel = [this](bool collate, int copies, int mirror, int direction, bool redBlack,
                                         const TemplateBean &bean, const QList<LabelTemplateStoragePtr> &rows) {
            calls << PrintCall{"printTemplateExcel", collate, copies, mirror, direction, redBlack, 0, 0, bean, rows, {}, {}};
            return readyFuture(outcome);
        };
        road.printTemplateSerial = [this](bool collate, int copies, int last, int mirror, int direction, bool redBlack,
                                          int first, const TemplateBean &bean) {
            calls << PrintCall{"printTemplateSerial", collate, copies, mirror, direction, redBlack, first, last, bean, {}, {}, {}};
            return readyFuture(outcome);
        };
        road.printPdf = [this](bool collate, int copies, const QList<HomePdfDetailBean> &labels, int mirror,
                               int direction, const HomePdfSettingBean &, const QString &fileName) {
            calls << PrintCall{"printPdf", collate, copies, mirror, direction, false, 0, 0, {}, {}, labels, fileName};
            return readyFuture(outcome);
        };
    }
    void TearDown() override
    {
        for (const auto dismiss : {dismissPrinterDialog, dismissPreviewTemplateDialog, dismissPreviewTemplateExcelDialog,
                                   dismissPreviewTemplateSerialDialog, dismissPreviewPdfDialog})
            dismiss();
        settle();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        ServiceLocator::instance().remove<PrinterStatus>();
        AppOverlay::setToastSink({});
        CurrentPrinter::instance().set(DeviceBean());
        DialogFixture::TearDown();
    }

    // A print goes on once the check of its labels came back from the pool.
    static void checked()
    {
        waitForWorkers();
        settle();
    }
    // Waits until the renders a page move started have come back.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, 60000)); }
};

} // namespace preview_test
