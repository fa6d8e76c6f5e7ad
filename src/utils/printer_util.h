// The one door through which the application prints: each entry point routes a job to the connected
// Bluetooth printer's print manager or to a system printer through the print library, and keeps what
// was printed as a print record.
#pragma once

#include "app/bean/bind_print_options.h"
#include "app/bean/device_bean.h"
#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/template_bean.h"
#include "plugins/printer/print_outcome.h"
#include "print/home_pdf_bean.h"
#include "label_document/entity/label_template_storage.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class BOspry;

class PrinterUtil {
public:
    // The system printers last listed by loadData, catalogue models first.
    static inline QList<DeviceBean> printers;
    static inline qint64 macFrequency = 20;
    static inline QString dataPath;
    static inline bool saveLog = false;
    static inline QString debugPath;
    // System-printer jobs between their first prepared page and their outcome.
    static inline int printingCount = 0;

    static BOspry &ospry();

    // Restores the current printer and the print settings at start-up.
    static void init();
    // True, with a toast, while six or more system-printer jobs are in flight.
    static bool overPrintingMax();
    // True when the current printer's settings are this application's own page (a connected Bluetooth
    // printer), which the screen opens; otherwise preferences() opens the system's own.
    static bool settingsAreOwnPage();
    // The system printer's own preferences; nothing for a connected Bluetooth printer.
    static void preferences();
    // Lists the system printers and settles the current printer among them.
    static void loadData();

    // Entry points: each gives the job's outcome once it has ended. A Bluetooth job is handed to the
    // print manager; a system-printer job has printed when its pages were handed to the print library
    // (with its print record) or failed ("failure_print" shown, no record). A job with nothing to print
    // fails without a word.
    static QFuture<PrintOutcome> printTemplate(int copies, int mirror, int quarterTurns, bool redBlack,
                                               TemplateBean templateBean);
    static QFuture<PrintOutcome> printPdf(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                          int quarterTurns, HomePdfSettingBean settings, QString title);
    // Two-colour rows print on a Bluetooth printer that has two colours; a system printer prints them whole.
    static QFuture<PrintOutcome> printTemplateExcel(bool collate, int copies, int mirror, int quarterTurns,
                                                    bool redBlack, TemplateBean templateBean,
                                                    QList<LabelTemplateStoragePtr> rows);
    // Serial indices from startIndex to endIndex, 1-based and inclusive.
    static QFuture<PrintOutcome> printTemplateSerial(bool collate, int copies, int endIndex, int mirror,
                                                     int quarterTurns, bool redBlack, int startIndex,
                                                     TemplateBean templateBean);

    // The 0-based serial indexes the labels of a print from startIndex to endIndex (1-based, inclusive)
    // are numbered with; none when the range is reversed.
    static QList<int> serialIndexes(int startIndex, int endIndex);

    // Turned clockwise by quarter turns, then flipped (1 left-right, 2 top-bottom); none when a step fails.
    static std::optional<QByteArray> dealImage(const QByteArray &image, int mirror, int quarterTurns);

    // Keep what was printed as a print record: none when it was kept, else why not (said after the print).
    [[nodiscard]] static std::optional<QString> printRecordTemplate(TemplateBean templateBean);
    [[nodiscard]] static std::optional<QString> printRecordPdf(const QList<QByteArray> &images,
                                                               const HomePdfSettingBean &settings, const QString &title);
    using RecordAction = std::function<std::optional<QString>()>;

    // The options of a label job on a system printer: the sheet of columns labels of width x height mm,
    // turned by quarter turns, at dotsPerMm.
    static BindPrintOptions sheetOptions(int copies, double width, double height, int quarterTurns, int columns,
                                         double gap, int dotsPerMm);
    // "debug", and for a stream the group count and the order of copies.
    static BindPrintOptions::Options extraOptions(bool stream, bool collate = true);

    static constexpr int maxSystemJobs = 6;
    static constexpr const char *imageFailureLine = "获取图片失败";
    static constexpr const char *systemErrorPrefix = "[system-printer] ";

private:
    static bool isBluetooth();
    // One prepared page of a stream; none when it cannot be prepared. The stream awaits it exclusively, so it
    // ends on the UI thread (work on a pool is handed back, async/handed_back.h).
    using PageSource = std::function<QFuture<std::optional<QByteArray>>(int page)>;
    // Sends the pages one by one as a PrintJob; a job that stops early (cancelled, or a page that cannot be
    // prepared) ends the stream with the page it kept back, so that the library prints what it was given.
    // The record is kept only for a job that printed.
    static QFuture<PrintOutcome> streamPages(BindPrintOptions options, int count, PageSource page, RecordAction record,
                                             PrintOutcome::Unit unit);
    static QFuture<PrintOutcome> printOne(QByteArray image, BindPrintOptions options, RecordAction record,
                                          PrintOutcome::Unit unit);
};
