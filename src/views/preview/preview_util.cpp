/*
 * Holds the state a print preview's screen edits and turns each change into a redraw through
 * updateUI. Printer state arrives asynchronously and redraws the same way. A print goes through
 * readyToPrint() and then printChecked(), which tallies the labels off the UI thread and either
 * runs the caller's print or asks first. The paged variant adds a 1-based current page and a span
 * whose text cells are corrected at the moment they are read.
 */
#include "views/preview/preview_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "async/failure_text.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_helper.h"
#include "plugins/printer/printer_manager.h"
#include "print/parallel_print_check.h"
#include "utils/printer_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_number_rules.h"

PreviewUtil::PreviewUtil(CurrentPrinter &printer) : printer_(printer) {}

// Both callbacks are emptied before the members go, so a late rebuild() finds nothing to call
// instead of reaching a screen that may be closing.
PreviewUtil::~PreviewUtil()
{
    updateUI = {};
    imageController.rebuild = {};
}

void PreviewUtil::rebuild()
{
    // updateUI is empty while no screen is attached, and calling an empty std::function would
    // throw.
    if (updateUI)
        updateUI();
}

void PreviewUtil::onChangeDirection(int value)
{
    direction = value;
    rebuild();
}

void PreviewUtil::onChangeMirror(int value)
{
    mirror = value;
    rebuild();
}

void PreviewUtil::onRedBlack(bool value)
{
    redBlack = value;
    rebuild();
}

void PreviewUtil::onImageSmall()
{
    imageController.zoomOut();
}

void PreviewUtil::onImageBig()
{
    imageController.zoomIn();
}

void PreviewUtil::onImageFit()
{
    imageController.resetZoom();
}

void PreviewUtil::onPrinter()
{
    showPrinterDialog().then(this, [this](const std::optional<bool> &answer) {
        // Tests that an answer exists, not its value: an answer of false reloads the printer's
        // state too.
        if (answer)
            printerRefresh();
    });
}

void PreviewUtil::printerRefresh()
{
    loadPrinter();
}

// printerUsable keeps its previous value until the reply arrives. Passing this as context runs the
// continuation on this object's thread and drops it if the preview is destroyed first.
void PreviewUtil::loadPrinter()
{
    printer_.canSet().then(this, [this](bool usable) {
        printerUsable = usable;
        rebuild();
    });
}

// Odd directions are the quarter turns: a 50 x 30 label gives 30 x 50 for direction 1 or 3, and
// stays 50 x 30 for 0 or 2.
QSizeF PreviewUtil::size() const
{
    const QSizeF label = labelSize();
    return direction % 2 == 1 ? label.transposed() : label;
}

QString PreviewUtil::headNotice() const
{
    const DeviceBean &printer = printer_.device();
    const int head = printer.attribute.width_print_head_max;
    const QSizeF label = labelSize();
    // The fit takes the unturned label plus the direction, so its result is compared with the
    // unturned label; the turn is applied only afterwards, for the text shown.
    const QSizeF fitted = PrinterManager::headFit(label.width(), label.height(), head, direction);
    if (!printer.bluetooth || fitted == label)
        return {};
    const QSizeF shown = direction % 2 == 1 ? fitted.transposed() : fitted;
    return LocaleTextUtil::text(QStringLiteral("print_head_notice"))
        .arg(head)
        .arg(QString::number(shown.width()), QString::number(shown.height()));
}

bool PreviewUtil::showRedBlack(const CurrentPrinter &printer)
{
    return printer.device().attribute.enable_red_black_print;
}

void PreviewUtil::openPrinterSettings()
{
    if (PrinterUtil::settingsAreOwnPage())
        showPrinterSetDialog();
    else
        PrinterUtil::preferences();
}

// The user's choice in redBlack survives a switch to a printer without two-colour printing; it is
// masked here instead of being cleared.
bool PreviewUtil::redBlackFlag() const
{
    return redBlack && showRedBlack(printer_);
}

// The busy question is asked only once the printer can print, so the user gets either the dialog
// or the busy notice, not both.
bool PreviewUtil::readyToPrint()
{
    if (!printer_.canPrint()) {
        onPrinter();
        return false;
    }
    return !printer_.refusesAnotherJob();
}

QString PreviewUtil::labelMark() const
{
    const LabelTemplateStoragePtr label = shownLabel();
    if (!label)
        return {};
    bool barcode = false;
    bool outside = false;
    // Issues collapse into one flag per kind: three refused barcodes and one element outside the
    // label still give two lines, the barcode line first.
    for (const LabelPrintIssue &issue : LabelPrintCheck::issues(*label)) {
        barcode = barcode || issue.kind == LabelPrintIssue::Kind::barcodeRefused;
        outside = outside || issue.kind == LabelPrintIssue::Kind::outsideLabel;
    }
    QStringList lines;
    if (barcode)
        lines << LocaleTextUtil::text(QStringLiteral("preview_mark_barcode"));
    if (outside)
        lines << LocaleTextUtil::text(QStringLiteral("preview_mark_outside"));
    return lines.join(QLatin1Char('\n'));
}

QString PreviewUtil::printQuestion(const LabelPrintTally &tally)
{
    if (tally.labels == 0)
        return {};
    // With both flags set the combined text wins; the outside text is also the fallback when
    // neither flag is set.
    const char *key = tally.barcodeRefused && tally.outsideLabel ? "print_check_both"
                      : tally.barcodeRefused                      ? "print_check_barcode"
                                                                  : "print_check_outside";
    return LocaleTextUtil::plural(key, tally.labels);
}

QFuture<LabelPrintTally> PreviewUtil::printTally()
{
    const LabelTemplateStoragePtr label = shownLabel();
    // A preview without a label document passes an empty list, so the check is not handed a null
    // label.
    return ParallelPrintCheck::tally(label ? QList<LabelTemplateStoragePtr>{label} : QList<LabelTemplateStoragePtr>());
}

// Checks first, then prints from a continuation on this object's thread, so print must not rely on
// locals of the caller that end with the call. An empty question prints at once; otherwise only
// the positive button prints, and closing the dialog any other way sends nothing.
void PreviewUtil::printChecked(std::function<void()> print)
{
    if (checking_)
        return;
    checking_ = true;
    // A long range checks for a while: the UI thread goes on meanwhile, and acts once the tally is back.
    printTally().then(this, [this, print = std::move(print)](QFuture<LabelPrintTally> checked) {
        // Cleared before any of the returns below, so the next send is accepted however this check
        // ended.
        checking_ = false;
        if (checked.isCanceled() && checked.resultCount() == 0)
            return;
        LabelPrintTally tally;
        try {
            tally = checked.result();
        } catch (...) {
            // Nothing is sent unchecked: the user is told the print did not start.
            ErrorLog::write(QStringLiteral("print check: ") + failureText());
            AppOverlay::toastKey(QStringLiteral("failure_print"));
            return;
        }
        const QString question = printQuestion(tally);
        if (question.isEmpty()) {
            print();
            return;
        }
        BNMessageAlertOptions options;
        options.negativeText = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
        options.warning = true;
        BNDialogHelper::showMessageAlertDialog(question, LocaleTextUtil::text(QStringLiteral("print_anyway")), options)
            .then(this, [print](std::optional<BNDialogButtonType> pressed) {
                if (pressed == BNDialogButtonType::positive)
                    print();
            });
    });
}

int PreviewUtil::copiesToPrint()
{
    // The corrected text is written back before it is parsed, so the cell shows the number that is
    // printed.
    copies.setText(PreviewNumberRules::checkInput(copies.text()));
    return PreviewNumberRules::toInt(copies.text());
}

// Does no bounds check of its own: the callers keep page within 1 to count(). The redraw is left
// to showPage().
void PreviewPagedUtil::moveTo(int page)
{
    current = page;
    showPage();
}

void PreviewPagedUtil::onNextPage()
{
    if (current < count())
        moveTo(current + 1);
}

void PreviewPagedUtil::onPrePage()
{
    if (current > 1)
        moveTo(current - 1);
}

void PreviewPagedUtil::onFirstPage()
{
    if (current != 1)
        moveTo(1);
}

void PreviewPagedUtil::onLastPage()
{
    // Without the count() >= 1 test, an empty preview would move to page 0, which the 1-based
    // numbering does not have.
    if (count() >= 1 && current != count())
        moveTo(count());
}

// Switching the range discards typed bounds and starts again from the whole span, such as 1 to 12
// for 12 pages.
void PreviewPagedUtil::onChangeRange(int value)
{
    range = value;
    from.setText(QStringLiteral("1"));
    to.setText(QString::number(count()));
    rebuild();
}

void PreviewPagedUtil::onCollate()
{
    collate = !collate;
    rebuild();
}

// For range 0 the cells are neither read nor changed. Otherwise the corrected bounds are written
// back, so a second call starts from the corrected texts.
std::pair<int, int> PreviewPagedUtil::printSpan(int rangeMax)
{
    if (range == 0)
        return {1, rangeMax};
    const PreviewNumberRules::Range checked = PreviewNumberRules::checkRange({from.text(), to.text()}, rangeMax);
    from.setText(checked.from);
    to.setText(checked.to);
    return {PreviewNumberRules::toInt(checked.from), PreviewNumberRules::toInt(checked.to)};
}
