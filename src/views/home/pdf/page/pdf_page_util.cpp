/*
 * Opens a PDF or a stored print record, renders its pages one after another and processes their
 * images in workers with the print settings. loadData brings the first page to the screen and
 * processes it, loadOtherData then appends the rest, and refreshImages works through the pages
 * still marked. Closing or resetting raises loadGeneration_ and dealGeneration_, and work that
 * waited compares the value it started with and gives up when it is old; a QPointer covers the end
 * of the object itself. An action that needs all pages is kept in pendingAction until
 * setLoadFinish runs it.
 */
#include "views/home/pdf/page/pdf_page_util.h"

#include "app/bean/doc_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "app/utils/unit_util.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "json_input/json_input.h"
#include "print/pdf_image_util.h"
#include "print/pdf_page_renderer.h"
#include "views/cloud/config/cloud_arg.h"
#include "views/dialog/dialog_registry.h"

#include <QPointer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <cmath>
#include <variant>

namespace {

struct OpenedPdf {
    std::shared_ptr<PdfPageDocument> document;
    QString error; // why there is no document
};

// A future that finishes on a later turn of the event loop, after what was queued before it.
QFuture<void> nextTurn(QObject *context)
{
    // The promise is shared with the queued lambda. If context is destroyed before its turn, Qt
    // drops the call, and the unfinished promise cancels the future as it is destroyed.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QMetaObject::invokeMethod(context, [promise] { promise->finish(); }, Qt::QueuedConnection);
    return promise->future();
}

} // namespace

PdfPageUtil::PdfPageUtil(EventBus &bus, QObject *parent) : QObject(parent), bus_(bus)
{
    isInch = UnitUtil::isInch();
    sizeMenus = {MenuBean{{}, QStringLiteral("generic_common_use"), QStringLiteral("0")},
                 MenuBean{{}, QStringLiteral("generic_customize"), QStringLiteral("1")}};
    sizes = AppLimit::vipSizes();
    // loadData copies this callback into a worker, so it captures nothing of this object.
    openDocument = [](const QByteArray &bytes, QString *error) { return PdfRendererDocument::open(bytes, error); };
    // Cancel on the progress dialog gives up what waited for the pages; the pages already rendered stay.
    cancelSubscription_ = bus_.on<DealImagesCancelEvent>([this](const DealImagesCancelEvent &) {
        // A cancel counts only while this object waits behind the progress dialog. Clearing
        // waitShowing_ makes a later closeWaitIndicator dismiss nothing.
        if (!waitShowing_ || !waitShowsDialog_)
            return;
        waitShowing_ = false;
        pendingAction = nullptr;
    });
}

PdfPageUtil::~PdfPageUtil()
{
    if (document)
        document->close();
}

void PdfPageUtil::setLoadFinish(bool value)
{
    if (loadFinish_ == value)
        return;
    // The flag changes before the waiting action runs, so an action that asks waitLoadFinish again
    // is told false and goes ahead. Listeners hear of the change after that.
    loadFinish_ = value;
    dismissLoadingOther();
    emit loadFinishChanged(value);
}

PdfPageUtil::Page PdfPageUtil::currentPage() const
{
    // pageIndex counts from 1 and images from 0, so page 3 is images.at(2). A page not loaded yet
    // gives a null pointer.
    const int index = pageIndex - 1;
    return index >= 0 && index < images.size() ? images.at(index) : Page();
}

PdfPageUtil::Page PdfPageUtil::newPage(const QByteArray &image)
{
    return std::make_shared<HomePdfDetailBean>(image);
}

void PdfPageUtil::updateUI()
{
    if (rebuild)
        rebuild();
}

// --- Opening and restoring ---

QFuture<void> PdfPageUtil::onAddFile()
{
    QPointer<PdfPageUtil> self(this);
    const CloudArg arg{AppFun::pdf, QStringLiteral("PDF"), QString(), true};
    const auto asking = showCloudDocOpenDialog(QVariant::fromValue(arg));
    co_await whenDone(asking);
    const QVariant answer = resultOf(asking);
    // A cancelled future is read as an empty QVariant, whose type is not DocBean, so this test
    // covers that case too.
    if (!self || answer.metaType() != QMetaType::fromType<DocBean>())
        co_return;
    const DocBean doc = answer.value<DocBean>();
    if (doc.docType != FileDocType::pdf)
        co_return;
    QString name = doc.name;
    std::optional<QByteArray> bytes = doc.bytes;
    const QUrl link(doc.link);
    // Bytes that came with the document win over its link, and only web links are fetched.
    if (!bytes && (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))) {
        name = doc.name + QLatin1Char('.') + doc.extension;
        const auto download = FileUtil::docCloudDownload(CacheHelper::getDocCachePath(name), doc.link);
        co_await whenDone(download);
        bytes = resultOf(download);
        if (!self)
            co_return;
    }
    if (!bytes)
        co_return;
    // Nothing of the current job has been touched up to here, so a dropped choice or a failed
    // download leaves the open file as it was.
    file = HomePdfBean{name, bytes};
    co_await loadData(*bytes);
}

QFuture<void> PdfPageUtil::onDragFile(std::optional<QByteArray> bytes, QString name, QString path)
{
    if (!bytes) {
        // The path is read only when no bytes were handed over, and content other than a byte
        // array is ignored.
        const auto content = CacheHelper::readFile(path);
        if (content && std::holds_alternative<QByteArray>(*content))
            bytes = std::get<QByteArray>(*content);
    }
    if (!bytes)
        co_return;
    file = HomePdfBean{name, bytes};
    co_await loadData(*bytes);
}

QFuture<void> PdfPageUtil::onRefresh()
{
    // Both loaders take their argument by value. That matters because they overwrite file and
    // templateBean, the very members it comes from, while they run.
    if (file.fileData)
        co_await loadData(*file.fileData);
    else if (templateBean)
        co_await loadTemplate(*templateBean);
}

QFuture<void> PdfPageUtil::loadTemplate(TemplateBean record)
{
    templateBean = record;
    // Leaving the bytes out makes onRefresh come back through this method, for a record with a PDF
    // inside as well.
    file = HomePdfBean{record.title, std::nullopt};
    if (record.fileData) {
        co_await loadData(*record.fileData);
        co_return;
    }
    // A print record: its stored page images with the settings it was printed with.
    resetData();
    closeDocument();
    if (record.editJsonString) {
        // Text that does not parse to an object leaves the current settings in force.
        const auto json = JsonInput::parse(*record.editJsonString);
        // The stored form, so that the water mark comes back from its Base64 text as well.
        if (json.is_object())
            setting = HomePdfSettingBean::fromStored(&json);
    }
    for (const QByteArray &image : record.images.value_or(QList<QByteArray>()))
        images.append(newPage(image));
    pageCount = int(images.size());
    pageIndex = 1;
    // The stored images are complete, so no background pass follows and the job is finished at
    // once. closeDocument has already dropped any waiting action, so none runs here.
    setLoadFinish(true);
    loadCount = pageCount;
    configSetting();
    QPointer<PdfPageUtil> self(this);
    if (setting.waterData) {
        co_await dealWaterOpacity(setting.waterMark_value.value);
        if (!self)
            co_return;
    }
    // The current page is processed before the redraw; refreshImages then takes the others without
    // being awaited.
    co_await needEditPage();
    if (!self)
        co_return;
    updateUI();
    refreshImages();
}

QFuture<void> PdfPageUtil::loadData(QByteArray bytes)
{
    QPointer<PdfPageUtil> self(this);
    resetData();
    // Needed besides resetData, which returns early without images and so would leave an opening
    // that has not yet given its first page running. It also raises loadGeneration_, so the value
    // must be read after it.
    closeDocument();
    const quint64 generation = loadGeneration_;
    // The worker gets copies of the callback and the bytes and nothing of this object, which may
    // be gone before the opening ends.
    const auto opening = runHandedBack([open = openDocument, bytes]() -> OpenedPdf {
        QString error;
        std::shared_ptr<PdfPageDocument> opened = open ? open(bytes, &error) : nullptr;
        return {std::move(opened), error};
    });
    co_await whenDone(opening);
    const OpenedPdf opened = resultOf(opening);
    // This document was not stored in the member yet, so nobody else would close it when a newer
    // load has taken over.
    if (!self || generation != loadGeneration_) {
        if (opened.document)
            opened.document->close();
        co_return;
    }
    document = opened.document;
    if (!document) {
        qWarning().noquote() << "the PDF file did not open:" << opened.error;
        // What the user can act on is said; the reader's detail is for the log.
        AppOverlay::toastKey(PdfPageRenderer::passwordRefusal(opened.error) ? QStringLiteral("hint_pdf_locked")
                                                                              : QStringLiteral("hint_pdf_unreadable"));
        updateUI();
        co_return;
    }
    pageIndex = 1;
    pageCount = document->pageCount();
    const auto rendering = getPdfPageImage(1);
    co_await whenDone(rendering);
    const std::optional<QByteArray> image = resultOf(rendering);
    if (!self || generation != loadGeneration_)
        co_return;
    // A file whose first page fails is given up, as there is nothing to show. A failure on a later
    // page goes through failPass, which keeps the pages before it.
    if (!image) {
        closeDocument();
        AppOverlay::toastKey(QStringLiteral("failure_render"));
        updateUI();
        co_return;
    }
    images.append(newPage(*image));
    updateUI();
    loadCount = 1;
    // The page is already on screen as rendered; the loading sign covers only its processing. The
    // result is not looked at, so a failed step does not stop the remaining pages from loading.
    const auto processing = showLoading(editLoadData());
    co_await whenDone(processing);
    if (!self || generation != loadGeneration_)
        co_return;
    loadOtherData(loadCount + 1);
}

QFuture<std::optional<QByteArray>> PdfPageUtil::getPdfPageImage(int page)
{
    if (!document || document->isClosed())
        co_return std::nullopt;
    // A render abandoned by its document gives none rather than a cancelled future.
    const QFuture<std::optional<QByteArray>> rendering = document->render(page);
    co_await whenDone(rendering);
    // A cancelled render and one that gave no image both come out as nullopt.
    co_return valueOf(rendering).value_or(std::nullopt);
}

QFuture<bool> PdfPageUtil::editLoadData()
{
    QPointer<PdfPageUtil> self(this);
    if (setting.waterData) {
        co_await dealWaterOpacity(setting.waterMark_value.value);
        if (!self)
            co_return false;
        waterEdit = true;
    }
    const Page first = images.value(0);
    if (!first)
        co_return false;
    first->needDeal = true;
    const quint64 generation = dealGeneration_;
    const bool dealt = co_await dealEditPage(first);
    if (!self)
        co_return false;
    // A step given up for newer settings is no failure.
    if (!dealt && generation == dealGeneration_)
        AppOverlay::toastKey(QStringLiteral("failure_image_deal"));
    updateUI();
    co_return dealt;
}

QFuture<void> PdfPageUtil::loadOtherData(int from)
{
    // With one page the first has done all the work, so the job ends here without a pass.
    if (pageCount <= 1) {
        setLoadFinish(true);
        co_return;
    }
    if (loadFinish_)
        co_return;
    QPointer<PdfPageUtil> self(this);
    const quint64 generation = loadGeneration_;
    // The file's own page count bounds the pass: removing a page meanwhile lowers pageCount, not the file.
    for (int page = from; document && page <= document->pageCount(); ++page) {
        const auto operation = PdfCancelableOperation::start();
        // Kept in the member so that closeDocument can cancel the page being rendered while this
        // coroutine waits.
        loadOperation = operation;
        const auto rendering = getPdfPageImage(page);
        co_await whenDone(rendering);
        const std::optional<QByteArray> image = resultOf(rendering);
        if (!self || operation.isCanceled() || generation != loadGeneration_)
            co_return;
        if (!image) {
            failPass(page);
            co_return;
        }
        images.append(newPage(*image));
        // This is the page number in the file, not the size of images: when one of the first three
        // pages has been removed, page 4 makes it 4 while images holds 3.
        loadCount = page;
        bus_.fire(DealImagesChangeEvent{});
        updateUI();
    }
    // The progress dialog counts the last page before it closes.
    co_await nextTurn(this);
    if (!self || generation != loadGeneration_)
        co_return;
    // The order matters, since refreshImages stops at once while loadFinish_ is false.
    setLoadFinish(true);
    refreshImages();
}

void PdfPageUtil::failPass(int page)
{
    qWarning().noquote() << "PDF page" << page << "did not render; the job keeps the" << images.size()
                         << "pages before it";
    // Dropped before setLoadFinish, which would otherwise run the action on an incomplete job.
    // With no action left, dismissLoadingOther would not close the indicator either, so it is
    // closed here.
    pendingAction = nullptr;
    closeWaitIndicator();
    AppOverlay::toastKey(QStringLiteral("failure_render"));
    // When page 5 of 9 fails after four images, the job goes on as a finished one of 4 pages.
    pageCount = int(images.size());
    setLoadFinish(true);
    updateUI();
    refreshImages();
}

void PdfPageUtil::closeDocument()
{
    // Raised even without an open document, because one may still be opening in a worker; loadData
    // then sees the old value and closes what it got.
    ++loadGeneration_;
    if (document) {
        document->close();
        document.reset();
    }
    loadOperation.cancel();
    pendingAction = nullptr;
    closeWaitIndicator();
}

void PdfPageUtil::resetData()
{
    if (images.isEmpty())
        return;
    scale = 1;
    images.clear();
    pageCount = 0;
    pageIndex = 1;
    // Going to false does not run the waiting action; closeDocument below drops it.
    setLoadFinish(false);
    imagesController.animateTo(0, stripResetMs, QEasingCurve::OutCubic);
    closeDocument();
    closeImageDeal();
}

void PdfPageUtil::closeData()
{
    resetData();
    closeDocument();
    templateBean.reset();
    file = HomePdfBean();
    updateUI();
}

// --- Settings and units ---

void PdfPageUtil::loadSettingData()
{
    setting = CacheUtil::readPdfSetting();
    configSetting();
}

void PdfPageUtil::configSetting()
{
    // A zero side means that no usable size is set. The first size of the list is then taken
    // whole, with its inch values and id, so that these fields agree.
    if ((setting.paperWidth == 0 || setting.paperHeight == 0) && !sizes.isEmpty()) {
        const SizeBean &first = sizes.first();
        setting.paperWidth = first.width;
        setting.paperHeight = first.height;
        setting.paper_width_inch = first.width_inch;
        setting.paper_height_inch = first.height_inch;
        setting.commonSizeId = first.id;
        setting.paper_ai = true;
    }
    // Fractions are cut off, not rounded: 101.6 becomes 101.
    setting.paperWidth = std::trunc(setting.paperWidth);
    setting.paperHeight = std::trunc(setting.paperHeight);
    columnController.setText(QString::number(setting.columnCount));
    // The index follows the order of sizeMenus: 0 for a common size, 1 for a custom one, which has
    // no id.
    sizeIndex = setting.commonSizeId.isEmpty() ? 1 : 0;
    configSize(setting.paperWidth, setting.paperHeight);
    configColumnGap();
}

namespace {

QString lengthText(double mm, bool inch)
{
    // Only the text is converted. Inches keep two decimals, so a converted 2.5 reads 2.50.
    return inch ? QString::number(UnitUtil::inch(mm), 'f', 2) : QString::number(UnitUtil::round1(mm));
}

} // namespace

void PdfPageUtil::configSize(double width, double height)
{
    widthController.setText(lengthText(width, isInch));
    heightController.setText(lengthText(height, isInch));
}

void PdfPageUtil::configColumnGap()
{
    columnGapController.setText(lengthText(setting.column_gap, isInch));
}

void PdfPageUtil::changeUnit()
{
    // The fields are rewritten from the stored lengths and not from their own text, so switching
    // back and forth adds no rounding.
    isInch = UnitUtil::isInch();
    configSize(setting.paperWidth, setting.paperHeight);
    configColumnGap();
}

// --- Page processing ---

std::optional<QByteArray> PdfPageUtil::dealImageData(const QByteArray &bytes, const HomePdfSettingBean &setting)
{
    // The print road's pipeline without the water mark, which the page shows over the image instead.
    return PdfImageUtil::dealPageData(bytes, setting);
}

QFuture<std::optional<QByteArray>> PdfPageUtil::dealImageData(const QByteArray &bytes)
{
    // The settings are copied at the call, so edits made while the worker runs do not reach it.
    return runHandedBack([bytes, copy = setting] { return dealImageData(bytes, copy); });
}

namespace {

struct PageWork {
    std::optional<QByteArray> dealData;
    QByteArray showData;
};

} // namespace

QFuture<bool> PdfPageUtil::dealEditPage(Page bean)
{
    if (!bean)
        co_return false;
    const bool deal = bean->needDeal;
    // The shown image differs from the processed one only for printIndex 2, where a threshold is
    // applied to it.
    const bool show = setting.printIndex == 2 && bean->needShow;
    if (!deal && !show)
        co_return true;
    QPointer<PdfPageUtil> self(this);
    const auto operation = PdfCancelableOperation::start();
    // The member holds the latest run only. An earlier one still under way is caught by the
    // generation check after the wait.
    dealOperation = operation;
    const quint64 generation = dealGeneration_;
    // Both steps run in a worker, so that a page never holds the window up.
    const auto working = runHandedBack(
        [deal, show, edit = bean->editData, dealt = bean->dealData, copy = setting] {
            PageWork result;
            // With no step to run, the page is shown from its own bytes.
            const bool untouched = !copy.paper_ai && copy.printIndex != 0 && copy.printIndex != 1;
            if (!deal || untouched) {
                // When only the shown image is due, it is made from the result of the earlier
                // processing and not from the page's source bytes.
                const QByteArray data = deal ? edit : dealt;
                result.dealData = data;
                if (show)
                    result.showData = PdfImageUtil::threshold(data, originShowThreshold).value_or(data);
                return result;
            }
            // The processed image stays in hand for the shown one: no second decode of what was just made.
            const auto page = PdfImageUtil::uiImageFromData(edit);
            const auto image = page ? PdfImageUtil::dealPage(*page, copy) : std::nullopt;
            // A page that does not decode or process leaves dealData empty, which is read as a
            // failure after the wait.
            if (!image)
                return result;
            result.dealData = PdfImageUtil::dealtBytes(*image, copy);
            if (show)
                result.showData = PdfImageUtil::covertImage(PdfImageUtil::threshold(*image, originShowThreshold));
            return result;
        });
    co_await whenDone(working);
    const PageWork work = resultOf(working);
    // On each of these ways out the needDeal and needShow flags stay set, so a later refreshImages
    // tries the page again.
    if (!self || operation.isCanceled() || generation != dealGeneration_ || !work.dealData)
        co_return false;
    if (deal) {
        bean->dealData = *work.dealData;
        // Set first as the plain result; the show step below replaces it when it ran, so the two
        // blocks must keep this order.
        bean->showData = *work.dealData;
        bean->needDeal = false;
    }
    if (show) {
        bean->showData = work.showData;
        bean->needShow = false;
    }
    co_return true;
}

QFuture<bool> PdfPageUtil::needEditPage(Page bean, bool loadingEnable)
{
    if (!bean)
        bean = currentPage();
    if (!loadingEnable)
        return dealEditPage(bean);
    // A loading result without a value counts as not processed.
    return showLoading(dealEditPage(bean)).then([](const BNLoadingResult<bool> &result) {
        return result.value().value_or(false);
    });
}

QFuture<void> PdfPageUtil::refreshImages()
{
    QPointer<PdfPageUtil> self(this);
    const qsizetype length = images.size();
    for (qsizetype index = 0; index < length; ++index) {
        // A page added or removed during the wait shifts the indexes, so the pass stops as soon as
        // the size differs from the one it started with.
        if (!loadFinish_ || images.size() != length)
            co_return;
        const auto operation = PdfCancelableOperation::start();
        refreshOperation = operation;
        // Pages are processed one at a time without a loading sign. A page with nothing due
        // returns true without starting a worker, and one that fails is passed over.
        const bool changed = co_await needEditPage(images.at(index), false);
        if (!self || operation.isCanceled() || !loadFinish_)
            co_return;
        if (changed)
            updateUI();
    }
}

void PdfPageUtil::refreshNeedEditImages()
{
    const Page current = currentPage();
    for (const Page &page : std::as_const(images)) {
        // The current page is left to the caller. The others are only marked here; the work is
        // done when one is tapped or refreshImages reaches it.
        if (page == current)
            continue;
        page->needDeal = true;
        page->needShow = true;
    }
}

void PdfPageUtil::closeImageDeal()
{
    refreshOperation.cancel();
    dealOperation.cancel();
    // Raising the number also lets editLoadData tell a step that was given up from one that
    // failed, so no failure message appears for it.
    ++dealGeneration_;
}

// The opacity step of the water mark; the editing operations and opening both need it.
QFuture<bool> PdfPageUtil::dealWaterOpacity(double value)
{
    if (!setting.waterData)
        co_return false;
    QPointer<PdfPageUtil> self(this);
    const auto applying =
        runHandedBack([data = *setting.waterData, value] { return PdfImageUtil::opacity(data, value); });
    co_await whenDone(applying);
    const std::optional<QByteArray> result = resultOf(applying);
    if (!self || !result)
        co_return false;
    setting.waterMark_value.value = value;
    // Computed afresh from waterData each time, so opacities do not multiply: 0.8 followed by 0.5
    // gives 0.5, not 0.4. The value and the image change together, and only after success.
    setting.editWaterData = *result;
    co_return true;
}

// --- Navigation and view ---

QFuture<void> PdfPageUtil::onImagesTap(int index)
{
    // The bound is pageCount and not the size of images, so pages still to come can be tapped.
    // With 3 of 10 pages loaded, index 1 opens page 2 at once, while index 6 waits for the pass to
    // end.
    if (index < 0 || index >= pageCount)
        co_return;
    if (index < images.size()) {
        QPointer<PdfPageUtil> self(this);
        // Set before needEditPage, which without an argument takes the page pageIndex points to.
        pageIndex = index + 1;
        co_await needEditPage();
        if (self)
            updateUI();
        co_return;
    }
    if (!loadFinish_)
        waitLoadFinish([this, index] { onImagesTap(index); });
}

QFuture<void> PdfPageUtil::onRemovePage()
{
    QPointer<PdfPageUtil> self(this);
    const AppOverlay::ButtonAnswer answer =
        co_await AppOverlay::showMessage(DesignTranslation::tr("generic_tip"), DesignTranslation::tr("dialog_pdf_page_delete"),
                                         DesignTranslation::tr("generic_cancel"), DesignTranslation::tr("generic_delete"));
    if (!self || answer != BNDialogButtonType::positive)
        co_return;
    // Read after the answer, because the current page may have changed while the question was
    // open.
    const int index = pageIndex - 1;
    if (index < 0 || index >= images.size())
        co_return;
    images.removeAt(index);
    // Removing page 3 shows page 2. Removing page 1 keeps the number 1, which now stands for the
    // former page 2.
    if (pageIndex > 1)
        --pageIndex;
    --pageCount;
    co_await needEditPage();
    if (self)
        updateUI();
}

void PdfPageUtil::onImageFit()
{
    if (scale == 1)
        return;
    scale = 1;
    updateUI();
}

void PdfPageUtil::onImageSmall()
{
    if (scale < minScale)
        return;
    scale -= scaleStep;
    updateUI();
}

void PdfPageUtil::onImageBig()
{
    if (scale > maxScale)
        return;
    scale += scaleStep;
    updateUI();
}

// --- Waiting for the background pass ---

bool PdfPageUtil::waitLoadFinish(std::function<void()> action)
{
    // Without an open document no pass is running that could ever end the wait.
    if (loadFinish_ || !document)
        return false;
    // One action waits at a time, and a later one replaces it. True tells the caller that the
    // action was put off; false means it was not stored and the caller may go ahead.
    pendingAction = std::move(action);
    showWaitIndicator();
    return true;
}

void PdfPageUtil::showWaitIndicator()
{
    if (waitShowing_)
        return;
    waitShowing_ = true;
    // Remembered because pageCount can fall while waiting, and closeWaitIndicator must dismiss the
    // kind that was opened.
    waitShowsDialog_ = pageCount > maxOverlayPages;
    if (waitShowsDialog_)
        showDealImagesDialog(loadCount, pageCount);
    else
        showLoading();
}

void PdfPageUtil::closeWaitIndicator()
{
    if (!waitShowing_)
        return;
    waitShowing_ = false;
    if (waitShowsDialog_)
        dismissDealImagesDialog();
    else
        dismissLoading();
}

void PdfPageUtil::dismissLoadingOther()
{
    // setLoadFinish comes here for both values; without a finished job and a waiting action there
    // is nothing to do.
    if (!loadFinish_ || !pendingAction)
        return;
    closeWaitIndicator();
    // Cleared first: the action may have to wait again and store itself anew.
    const auto action = std::move(pendingAction);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    pendingAction = nullptr;
    action();
}
