// What every print preview's controller shares: copies, direction, mirror, two-colour printing, the image
// zoom, the printer's state and the checks before a print; and, for the previews that page, the current
// page, the print range and collation. Each preview adds its own state and its print.
#pragma once

#include "design/bn_text_controller.h"
#include "label_document/label_print_check.h"
#include "views/preview/preview_image_controller.h"

#include <QFuture>
#include <QObject>
#include <QSizeF>

#include <functional>
#include <utility>

class CurrentPrinter;

class PreviewUtil : public QObject {
    Q_OBJECT
public:
    // Prints on `printer`, and reads its state.
    explicit PreviewUtil(CurrentPrinter &printer);
    ~PreviewUtil() override;

    CurrentPrinter &printer() const { return printer_; }

    BNTextController copies{QStringLiteral("1")};
    PreviewImageController imageController;
    int direction = 0;
    int mirror = 0;
    bool redBlack = false;
    bool printerUsable = false;
    // Rebuilds the screen; set by the screen while it is shown.
    std::function<void()> updateUI;

    void onChangeDirection(int value);
    void onChangeMirror(int value);
    void onRedBlack(bool value);
    void onImageSmall();
    void onImageBig();
    void onImageFit();
    // Opens the printer dialog; whichever way the user answers, the printer's state is read again.
    void onPrinter();
    void printerRefresh();
    // The label as it prints, in millimetres: swapped for a quarter or three-quarter turn.
    QSizeF size() const;
    // When the label is wider than the current Bluetooth printer's print head: the head's width and the size
    // the label prints at, turned as size() is. Empty otherwise.
    QString headNotice() const;

    // What marks the label shown: a sentence a line for what of it cannot print; empty when all of it prints.
    QString labelMark() const;
    // The question asked before printing labels of which some cannot print wholly; empty when none.
    static QString printQuestion(const LabelPrintTally &tally);

    // The printer's catalogue says it prints red and black.
    static bool showRedBlack(const CurrentPrinter &printer);
    // The current printer's settings: ours for a connected Bluetooth printer, else the system's own.
    static void openPrinterSettings();
    // What a print passes for two-colour printing: asked for and possible on this printer.
    bool redBlackFlag() const;

    virtual void onSend() = 0;

protected:
    virtual QSizeF labelSize() const = 0;
    void rebuild();
    // Reads whether the printer can print, then rebuilds.
    void loadPrinter();
    // No usable printer opens the printer dialog; a busy one has shown its toast. False in both cases.
    bool readyToPrint();
    // A copies text still being edited is corrected the way its cell would on leaving it.
    int copiesToPrint();
    // The label whose image shows; none where the preview shows no label document (a PDF's pictures).
    virtual LabelTemplateStoragePtr shownLabel() const { return {}; }
    // What of the labels a print would print now cannot print, checked on the pool from what they are now;
    // by default the label shown.
    virtual QFuture<LabelPrintTally> printTally();
    // Runs print once the check found that every label of it prints wholly; else asks once, and runs it on
    // "print anyway". A send while a check runs is the same send again and does nothing.
    void printChecked(std::function<void()> print);

private:
    CurrentPrinter &printer_;
    bool checking_ = false;
};

class PreviewPagedUtil : public PreviewUtil {
    Q_OBJECT
public:
    using PreviewUtil::PreviewUtil;

    BNTextController from;
    BNTextController to;
    int range = 0; // 0 all, 1 the current page, 2 from-to
    bool collate = false;
    int current = 1; // 1-based

    // The number of pages the user moves through.
    virtual int count() const = 0;

    // Moves beyond the ends are ignored.
    void onNextPage();
    void onPrePage();
    void onFirstPage();
    void onLastPage();
    void onChangeRange(int value);
    void onCollate();

protected:
    // The page moved: show it, then rebuild.
    virtual void showPage() = 0;
    // The 1-based span a print of all or from-to covers, from and to corrected first as their cell would
    // on leaving them.
    std::pair<int, int> printSpan(int rangeMax);

private:
    void moveTo(int page);
};
