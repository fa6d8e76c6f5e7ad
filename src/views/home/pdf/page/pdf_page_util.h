// The PDF page's controller: opens a PDF (a pick, a cloud document, a drop, a handed-over tab or a print
// record), renders the first page at once and the others in a cancellable background pass, processes the
// pages with the PDF print settings, edits them (crop, split, effect, water mark, label size) and hands the
// job to the PDF print preview. The screen owns it for its whole life and rebuilds through `rebuild`.
#pragma once

#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/menu_bean.h"
#include "app/bean/size_bean.h"
#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "print/home_pdf_bean.h"
#include "print/pdf_cancelable_operation.h"
#include "print/pdf_page_document.h"
#include "views/home/pdf/page/pdf_scroll_controller.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

class PdfPageUtil : public QObject {
    Q_OBJECT
public:
    // Page records are shared so that a step still running on a page finds it again after the list changed.
    using Page = std::shared_ptr<HomePdfDetailBean>;

    // Long operations show the loading overlay up to this many pages, the progress dialog above.
    static constexpr int maxOverlayPages = 10;
    static constexpr double originShowThreshold = 150;
    static constexpr double minScale = 0.2;
    static constexpr double maxScale = 2;
    static constexpr double scaleStep = 0.1;
    static constexpr int stripResetMs = 10;

    // The page's changes and the progress dialog's cancel travel on bus.
    explicit PdfPageUtil(EventBus &bus, QObject *parent = nullptr);
    ~PdfPageUtil() override;

    // --- State ---
    bool isInch = false;
    PdfScrollController imagesController;
    BNTextController widthController;
    BNTextController heightController;
    BNTextController columnController;
    BNTextController columnGapController;
    PdfScrollController menuController;
    double scale = 1;
    int sizeIndex = 0; // 0 a common size, 1 a custom size
    QList<MenuBean> sizeMenus;
    PdfCancelableOperation loadOperation;
    PdfCancelableOperation refreshOperation;
    PdfCancelableOperation dealOperation;
    HomePdfBean file;
    HomePdfSettingBean setting;
    std::optional<TemplateBean> templateBean; // the record last handed over
    QList<SizeBean> sizes;
    // The screen fills these with the label frame, the water mark's movable frame, the water-mark image and
    // its repaint area each time it builds them; sending measures them in window coordinates.
    QPointer<QWidget> contentKey;
    QPointer<QWidget> waterKey;
    QPointer<QWidget> waterImageKey;
    QPointer<QWidget> waterRepaintKey;
    bool waterEdit = false;
    std::shared_ptr<PdfPageDocument> document;
    QList<Page> images;
    int pageCount = 0;
    int pageIndex = 1; // 1-based into images
    std::function<void()> pendingAction;
    int loadCount = 1;

    // All pages are rendered; every change runs dismissLoadingOther and emits loadFinishChanged.
    bool loadFinish() const { return loadFinish_; }
    void setLoadFinish(bool value);

    // --- Hooks ---
    // Rebuilds the screen; set by the screen while it is shown.
    std::function<void()> rebuild;
    // Opens a PDF from its bytes; the application's renderer unless a test puts in its own. Called on a
    // worker: the PDF reader may take up to its time limit to open a file.
    std::function<std::unique_ptr<PdfPageDocument>(const QByteArray &bytes, QString *error)> openDocument;
    // Waits before sending measures the page view; tests put in one that ends at once.
    std::function<QFuture<void>(int ms)> delay;

    // The current page; null when there is none.
    Page currentPage() const;
    // A fresh record for a page or piece image: every image field the piece, every flag set.
    static Page newPage(const QByteArray &image);

    // --- Opening and restoring ---
    // Operations that wait are coroutines (async/future_await.h): their parameters are taken by value.
    QFuture<void> onAddFile();
    QFuture<void> onDragFile(std::optional<QByteArray> bytes, QString name, QString path);
    QFuture<void> onRefresh();
    QFuture<void> loadTemplate(TemplateBean record);
    // Completes once the first page is shown and processed; the other pages go on rendering.
    QFuture<void> loadData(QByteArray bytes);
    QFuture<std::optional<QByteArray>> getPdfPageImage(int page);
    // True when the first page was processed.
    QFuture<bool> editLoadData();
    // Completes when the pass ends (all rendered, closed, or a page failed).
    QFuture<void> loadOtherData(int from);
    void resetData();
    void closeData();

    // --- Settings and units ---
    void loadSettingData();
    void configSetting();
    void configSize(double width, double height);
    void configColumnGap();
    void changeUnit();

    // --- Page processing ---
    // Crop and print effect with the given settings; safe on any thread.
    static std::optional<QByteArray> dealImageData(const QByteArray &bytes, const HomePdfSettingBean &setting);
    // The same with the current settings, in a worker thread.
    QFuture<std::optional<QByteArray>> dealImageData(const QByteArray &bytes);
    QFuture<bool> dealEditPage(Page bean);
    // bean defaults to the current page.
    QFuture<bool> needEditPage(Page bean = {}, bool loadingEnable = true);
    // Completes when the pass ends.
    QFuture<void> refreshImages();
    void refreshNeedEditImages();
    void closeImageDeal();

    // --- Waiting for the background pass ---
    // While pages are still rendering: shows the wait indicator, keeps `action` as the pending action (it
    // replaces an earlier one) and answers true, so the caller stops; answers false once all are rendered
    // or when no document is open.
    bool waitLoadFinish(std::function<void()> action);
    // The loading overlay up to maxOverlayPages pages, the progress dialog above.
    void showWaitIndicator();
    void closeWaitIndicator();
    void dismissLoadingOther();

    // --- Navigation and view ---
    QFuture<void> onImagesTap(int index);
    void onImageFit();
    void onImageSmall();
    void onImageBig();
    QFuture<void> onRemovePage();
    void updateUI();

    // --- Cropping and splitting ---
    QFuture<void> onPaperAI();
    QFuture<void> onPaperCropSplit();
    QFuture<void> cropAll(QRectF cropRect, bool needRotate, bool needCrop, double rotateAngle,
                          int horizontalLines = 0, int verticalLines = 0);
    QFuture<void> onPaperAiSplit();
    QFuture<void> cropAllAi(PdfImageAiSplitArg arg);

    // --- Print effect ---
    QFuture<void> onPrintIndex(qint64 effect);
    QFuture<bool> onPrintIndexChange();
    QFuture<void> onPrintBlackValue(double value);

    // --- Water mark ---
    QFuture<void> onWaterImageTap(QWidget *context);
    QFuture<void> onWaterTextTap(QWidget *context);
    QFuture<bool> updateWaterData(QWidget *context, QByteArray image, double opacity);
    // True, or false where the operation gives none.
    QFuture<bool> dealWaterImage(QWidget *context, double opacity);
    QFuture<bool> dealWaterOpacity(double value);
    QFuture<void> onWaterValue(double value);
    void onWaterDelete();
    void resetWaterData();
    void changeWaterEdit(bool on);

    // --- Label size ---
    QFuture<void> onCustom(QWidget *context);
    QFuture<void> onCustomSize(QWidget *context);
    void onChangeSize();
    void resetCustom();
    void configSettingSize();

    // --- Sending ---
    QFuture<void> onSend();
    QFuture<void> resetSome();
    QFuture<void> toNext();

    EventBus &bus() const { return bus_; }

signals:
    void loadFinishChanged(bool loadFinish);

private:
    // Cancels what runs on the open document and drops a pending action with its wait indicator.
    void closeDocument();
    // Ends a pass whose page did not render: the job keeps the pages that did.
    void failPass(int page);

    bool loadFinish_ = false;
    // Raised by closeImageDeal, so that page steps started under earlier settings drop their results.
    quint64 dealGeneration_ = 0;
    // Raised by every reset, so that steps of a pass over an earlier file drop their results.
    quint64 loadGeneration_ = 0;
    // The wait indicator shown for the pending action: the progress dialog rather than the overlay.
    bool waitShowsDialog_ = false;
    bool waitShowing_ = false;
    EventBus &bus_;
    EventSubscription cancelSubscription_;

    // --- Helpers of the editing and sending operations ---
    // (defined beside them; add below)
    // Makes the current page out of date, processes it behind the overlay, rebuilds, then every other page.
    QFuture<void> reprocess();
    // After the page list changed: processes the current page, rebuilds and refreshes the others.
    QFuture<void> showNewPages();
    // Cuts the page on a worker behind the loading overlay and puts the pieces in its place; false, with the
    // page kept, when there are none.
    QFuture<bool> cutPage(Page page, std::function<std::optional<QList<QByteArray>>()> cut);
    // Cuts every page in a worker under the progress dialog (none keeps the page) and shows the result,
    // unless the dialog's Cancel came first.
    QFuture<void> cutAllPages(std::function<std::optional<QList<QByteArray>>(const QByteArray &)> cut,
                              bool paperAiOff);
    QFuture<void> waitMs(int ms);
    void showWaterEdit();
    void useCommonSize(const SizeBean &size);
    // Whether a size field's text still shows the length in millimetres.
    bool showsLength(const QString &text, double mm) const;
    // A size field's text in millimetres.
    double typedLength(const QString &text) const;
};
