// The PDF page's editing operations (crop and split, automatic split, print effect, water mark, label size)
// and the hand-over of the finished job to the PDF print preview.
#include "views/home/pdf/page/pdf_page_util.h"

#include "app/net/net_string_null_extension.h"
#include "app/utils/app_events.h"
#include "app/utils/app_frame.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/unit_util.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "design/bn_dialog_helper.h"
#include "print/home_pdf_frame.h"
#include "print/pdf_image_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"

#include <QPromise>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qint64 originImageEffect = 2;
// Kept in `setting.water_index`, where onWaterDelete writes 0 for no mark.
constexpr qint64 waterImage = 1;
constexpr qint64 waterText = 2;
// A new water mark starts half visible.
constexpr double newWaterOpacity = 150;
constexpr double fullOpacity = 255;
// A water mark's starting side per unit of its side ratio, in a window of the smallest width.
constexpr double waterSidePerRatio = 50;
// Caps a long, thin image: one of 1000 by 100 has ratio 10 but is sized as 5, a side of 250 in a
// window of the smallest width.
constexpr double maxWaterRatio = 5;
// Long enough for the page view to be laid out again at scale 1 before sending measures it.
constexpr int relayoutMs = 300;
const QString failureImageDeal = QStringLiteral("failure_image_deal");

// Where a widget sits in its window, and its size.
QRectF windowRect(const QWidget *widget)
{
    return {QPointF(widget->mapTo(widget->window(), QPoint())), QSizeF(widget->size())};
}

// What the image editors are given: a rectangular crop of the image, any shape.
QVariant editorInput(const QByteArray &image)
{
    ImageEditBean bean;
    bean.data = image;
    return QVariant::fromValue(bean);
}

// A result without a value and a value of false both count as not loaded, so callers need one test
// for either.
bool loaded(const BNLoadingResult<bool> &result)
{
    return result.hasValue() && *result.value();
}

} // namespace

// --- Helpers ---

void PdfPageUtil::showWaterEdit()
{
    // Only ever turns editing on, and only when there is a mark. It does not rebuild the screen,
    // so callers follow it with updateUI.
    if (setting.waterData && !waterEdit)
        waterEdit = true;
}

// Callers first call closeImageDeal, so that steps still running under the former settings drop
// their results. The current page is done and shown before the others start.
QFuture<void> PdfPageUtil::reprocess()
{
    // The object can be destroyed while a coroutine is suspended. The guard is made before the
    // first co_await and tested after it, before a member is touched again; the other coroutines
    // here follow the same rule.
    QPointer<PdfPageUtil> self(this);
    if (const Page page = currentPage()) {
        page->needDeal = true;
        page->needShow = true;
    }
    co_await whenDone(needEditPage());
    if (!self)
        co_return;
    updateUI();
    refreshNeedEditImages();
    // Not awaited: the future returned by reprocess completes once the current page is shown,
    // while the pass over the others goes on.
    refreshImages();
}

QFuture<void> PdfPageUtil::showNewPages()
{
    QPointer<PdfPageUtil> self(this);
    pageCount = int(images.size());
    // Gives up steps begun for the former page list before the new current page is processed.
    closeImageDeal();
    co_await whenDone(needEditPage());
    if (!self)
        co_return;
    updateUI();
    refreshImages();
}

// On true the caller still has to run showNewPages: only `images` has changed here, while
// pageCount and the screen are as before.
QFuture<bool> PdfPageUtil::cutPage(Page page, std::function<std::optional<QList<QByteArray>>()> cut)
{
    // Decoding, cutting and encoding a page takes long enough to freeze the window; the cut comes back to
    // this thread, where the loading overlay continues it.
    QPointer<PdfPageUtil> self(this);
    const auto cutting = showLoading(runHandedBack(std::move(cut)));
    co_await whenDone(cutting);
    // Two layers can be empty here, the overlay's result and the cut's own answer. Both are folded
    // into one nullopt, handled below as nothing to cut.
    const std::optional<QList<QByteArray>> pieces = resultOf(cutting).value().value_or(std::nullopt);
    // The page is looked up again by identity after the wait, since the list may have changed
    // meanwhile. An index taken before the wait could replace the wrong page; a page no longer
    // listed gives -1 and the pieces are dropped.
    const qsizetype at = self ? images.indexOf(page) : -1;
    // A split that finds nothing to cut keeps the page, so the current page stays within the list.
    if (at < 0 || !pieces || pieces->isEmpty())
        co_return false;
    images.removeAt(at);
    // The pieces take the page's place in order: a page at index 2 cut in three leaves pieces at
    // 2, 3 and 4, and the page formerly at 3 moves to 5. pageIndex is left alone, so a current
    // page that was cut is followed by its first piece.
    for (qsizetype piece = 0; piece < pieces->size(); ++piece)
        images.insert(at + piece, newPage(pieces->at(piece)));
    co_return true;
}

QFuture<void> PdfPageUtil::cutAllPages(std::function<std::optional<QList<QByteArray>>(const QByteArray &)> cut,
                                       bool paperAiOff)
{
    QPointer<PdfPageUtil> self(this);
    // The loop suspends at each page, so it walks its own copy of the list and collects the result
    // in `cutPages`. `images` is replaced in one step at the end, which is why a cancelled run has
    // nothing to undo.
    const QList<Page> pages = images;
    if (pages.isEmpty())
        co_return;
    showDealImagesDialog(0, int(pages.size()));
    // Read only after a page's cut has returned: a cancel lets the page in hand finish and then
    // discards everything cut so far. Shared with the handler, so the flag does not depend on this
    // coroutine's frame.
    auto canceled = std::make_shared<bool>(false);
    EventSubscription cancel =
        bus_.on<DealImagesCancelEvent>([canceled](const DealImagesCancelEvent &) { *canceled = true; });
    QList<Page> cutPages;
    for (const Page &page : pages) {
        // The bytes and the cut are captured by value on this thread, so the worker reads neither
        // the shared page record nor this frame, both of which can change or go while it runs.
        const QFuture<std::optional<QList<QByteArray>>> cutting = runHandedBack([cut, data = page->editData] { return cut(data); });
        co_await whenDone(cutting);
        const std::optional<QList<QByteArray>> pieces = resultOf(cutting);
        if (!self)
            co_return;
        // The Cancel button has closed the dialog already; the pages stay as they were.
        if (*canceled)
            co_return;
        // None keeps the page, but an empty list would drop it from the job. Both callers
        // therefore turn an empty split into something else: cropAll into the whole cropped image,
        // cropAllAi into none.
        if (pieces) {
            for (const QByteArray &piece : *pieces)
                cutPages << newPage(piece);
        } else {
            cutPages << page;
        }
        // Fired for kept pages too, so the count that started at 0 reaches the number of pages.
        bus_.fire(DealImagesChangeEvent{});
    }
    dismissDealImagesDialog();
    // Changed only once every page is cut, so a cancelled run keeps the setting, yet before
    // showNewPages processes the pieces with it.
    if (paperAiOff)
        setting.paper_ai = false;
    images = cutPages;
    // The former position means nothing in the new list: with three pages cut in two each, page 3
    // has become pages 5 and 6.
    pageIndex = 1;
    co_await whenDone(showNewPages());
}

QFuture<void> PdfPageUtil::waitMs(int ms)
{
    if (delay)
        return delay(ms);
    // Held by a shared pointer because QPromise can only be moved, while the timer's callback and
    // this function both need it.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // With `this` as context the callback does not run after the object is gone. The unfinished
    // promise is then destroyed, which cancels its future instead of leaving a waiter hanging.
    QTimer::singleShot(ms, this, [promise] { promise->finish(); });
    return promise->future();
}

// --- Cropping and splitting ---

QFuture<void> PdfPageUtil::onPaperAI()
{
    setting.paper_ai = !setting.paper_ai;
    closeImageDeal();
    return reprocess();
}

// The editor's answer leads one of three ways: the same crop for every page, a split of this page,
// or a new image for this page. The page is taken before the dialog opens, so the answer goes to
// the page that was edited.
QFuture<void> PdfPageUtil::onPaperCropSplit()
{
    QPointer<PdfPageUtil> self(this);
    const Page page = currentPage();
    if (!page)
        co_return;
    const QFuture<QVariant> asking = showImageEditPdfDialog(editorInput(page->editData));
    co_await whenDone(asking);
    const QVariant answer = resultOf(asking);
    if (!self || !answer.canConvert<ImageEditInfo>())
        co_return;
    const ImageEditInfo info = answer.value<ImageEditInfo>();
    if (info.applyToAll) {
        // The crop's parameters are passed on rather than `info.data`, which holds this page's
        // image only; each page is cropped from its own bytes.
        co_await whenDone(cropAll(info.cropRect, info.hasRotateAngle, info.needCrop, info.rotateAngle,
                                  info.horizontalLines, info.verticalLines));
        co_return;
    }
    if (info.horizontalLines > 0 || info.verticalLines > 0) {
        // Splits the image the editor returned, not the page's former `editData`, so edits made in
        // the dialog carry into the pieces.
        const PdfImageArg arg{info.data, info.horizontalLines, info.verticalLines};
        const QFuture<bool> cutting = cutPage(page, [arg] { return PdfImageUtil::split(arg); });
        co_await whenDone(cutting);
        if (self && resultOf(cutting))
            co_await whenDone(showNewPages());
        co_return;
    }
    // The record stays in its place with a new source image, so neither the list nor pageIndex
    // changes. The settings are the same as before, so no other page needs processing.
    page->editData = info.data;
    page->needDeal = true;
    page->needShow = true;
    co_await whenDone(needEditPage(page));
    if (self)
        updateUI();
}

QFuture<void> PdfPageUtil::cropAll(QRectF rect, bool needRotate, bool needCrop, double rotateAngle,
                                   int horizontalLines, int verticalLines)
{
    // The pending action holds copies of the arguments, as this call is over when it runs. The
    // ready future returned meanwhile means postponed, not cropped.
    if (waitLoadFinish([this, rect, needRotate, needCrop, rotateAngle, horizontalLines, verticalLines] {
            cropAll(rect, needRotate, needCrop, rotateAngle, horizontalLines, verticalLines);
        }))
        return QtFuture::makeReadyFuture();
    return cutAllPages(
        [rect, needRotate, needCrop, rotateAngle, horizontalLines,
         verticalLines](const QByteArray &data) -> std::optional<QList<QByteArray>> {
            // Runs on a worker, so the lambda captures plain values and not `this`. The crop comes
            // first and the lines divide the cropped image; an empty crop keeps the page as it
            // was.
            const QByteArray cropped = PdfImageUtil::editorCrop({data, rect, needCrop, needRotate, rotateAngle});
            if (cropped.isEmpty())
                return std::nullopt;
            if (horizontalLines > 0 || verticalLines > 0) {
                auto pieces = PdfImageUtil::split({cropped, horizontalLines, verticalLines});
                if (pieces && !pieces->isEmpty())
                    return pieces;
            }
            return QList<QByteArray>{cropped};
        },
        false);
}

QFuture<void> PdfPageUtil::onPaperAiSplit()
{
    QPointer<PdfPageUtil> self(this);
    const Page page = currentPage();
    if (!page)
        co_return;
    const QFuture<QVariant> asking = showImageEditPdfAiDialog(editorInput(page->editData));
    co_await whenDone(asking);
    const QVariant answer = resultOf(asking);
    if (!self || !answer.canConvert<PdfImageAiSplitArg>())
        co_return;
    PdfImageAiSplitArg arg = answer.value<PdfImageAiSplitArg>();
    if (arg.useAll) {
        co_await whenDone(cropAllAi(arg));
        co_return;
    }
    // Read from the page here because the single-page cut needs its bytes. The path for all pages
    // above does without them, as cropAllAi takes each page's own.
    arg.data = page->editData;
    const QFuture<bool> cutting = cutPage(page, [arg] { return PdfImageUtil::aiSplit(arg); });
    co_await whenDone(cutting);
    if (!self || !resultOf(cutting))
        co_return;
    // Turned off only after the cut has succeeded, and before showNewPages processes the pieces
    // with the settings.
    setting.paper_ai = false;
    co_await whenDone(showNewPages());
}

QFuture<void> PdfPageUtil::cropAllAi(PdfImageAiSplitArg arg)
{
    // Only the two spacings go to the worker; whatever image `arg` carries stays out of the cut.
    const double spaceX = arg.spaceX;
    const double spaceY = arg.spaceY;
    if (waitLoadFinish([this, arg] { cropAllAi(arg); }))
        return QtFuture::makeReadyFuture();
    return cutAllPages(
        [spaceX, spaceY](const QByteArray &data) -> std::optional<QList<QByteArray>> {
            auto pieces = PdfImageUtil::aiSplit({data, spaceX, spaceY, false});
            if (pieces && pieces->isEmpty())
                return std::nullopt;
            return pieces;
        },
        true);
}

// --- Print effect ---

QFuture<void> PdfPageUtil::onPrintIndex(qint64 effect)
{
    QPointer<PdfPageUtil> self(this);
    if (effect == setting.printIndex)
        co_return;
    closeImageDeal();
    setting.printIndex = effect;
    const Page page = currentPage();
    // With no page open the effect is still kept in the settings, and only the screen is rebuilt.
    if (!page) {
        updateUI();
        co_return;
    }
    page->needDeal = true;
    page->needShow = true;
    // Taken after this call's own closeImageDeal, so a later difference means someone else raised
    // the counter. If this call holds 5 and a newer choice has made it 6, the failure below shows
    // no message.
    const quint64 generation = dealGeneration_;
    const QFuture<BNLoadingResult<bool>> changing = showLoading(onPrintIndexChange());
    co_await whenDone(changing);
    const BNLoadingResult<bool> done = resultOf(changing);
    if (!self)
        co_return;
    if (!loaded(done)) {
        // A step given up for a newer effect is no failure.
        if (generation == dealGeneration_)
            AppOverlay::toastKey(failureImageDeal);
        co_return;
    }
    updateUI();
    refreshNeedEditImages();
    refreshImages();
}

// Answers false without a page. Setting `needDeal` here makes the page out of date even when the
// caller has not done so.
QFuture<bool> PdfPageUtil::onPrintIndexChange()
{
    const Page page = currentPage();
    if (!page)
        return readyFuture(false);
    page->needDeal = true;
    return dealEditPage(page);
}

QFuture<void> PdfPageUtil::onPrintBlackValue(double value)
{
    // For this effect the value is only stored: no running step is given up and no page is
    // processed. For the others each page has to be made again.
    if (setting.printIndex == originImageEffect) {
        setting.print_originValue.value = value;
        return QtFuture::makeReadyFuture();
    }
    closeImageDeal();
    setting.print_blackValue.value = value;
    return reprocess();
}

// --- Water mark ---

QFuture<void> PdfPageUtil::onWaterImageTap(QWidget *context)
{
    QPointer<PdfPageUtil> self(this);
    // The widget may be destroyed while the dialogs are open. The guard then turns null, and
    // dealWaterImage falls back to the smallest window size.
    QPointer<QWidget> anchor(context);
    showWaterEdit();
    updateUI();
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked) {
        updateUI();
        co_return;
    }
    const QFuture<QVariant> asking = showImageEditDialog(editorInput(picked->bytes));
    co_await whenDone(asking);
    const QVariant answer = resultOf(asking);
    if (!self)
        co_return;
    if (!answer.canConvert<ImageEditInfo>()) {
        updateUI();
        co_return;
    }
    // The former mark's place is cleared only once there is an edited image, so backing out of
    // either dialog leaves that mark untouched.
    resetWaterData();
    setting.water_index = waterImage;
    const QFuture<bool> making = updateWaterData(anchor, answer.value<ImageEditInfo>().data, newWaterOpacity);
    co_await whenDone(making);
    const bool made = resultOf(making, false);
    if (!self || !made)
        co_return;
    bus_.fire(HomePdfDetailWaterFrameChangeEvent{});
    updateUI();
}

QFuture<void> PdfPageUtil::onWaterTextTap(QWidget *context)
{
    QPointer<PdfPageUtil> self(this);
    QPointer<QWidget> anchor(context);
    showWaterEdit();
    updateUI();
    const QFuture<std::optional<QString>> asking = showPdfWaterTextDialog();
    co_await whenDone(asking);
    const std::optional<QString> text = resultOf(asking);
    if (!self)
        co_return;
    // Text becomes an image first and from there takes the same road as a picked one. With no
    // text, or no image made from it, the former mark stays and the screen is just rebuilt.
    if (const std::optional<QByteArray> image = text ? PdfImageUtil::textImage(*text) : std::nullopt) {
        resetWaterData();
        setting.water_index = waterText;
        const QFuture<bool> making = updateWaterData(anchor, *image, newWaterOpacity);
        co_await whenDone(making);
        const bool made = resultOf(making, false);
        if (!self || !made)
            co_return;
        bus_.fire(HomePdfDetailWaterFrameChangeEvent{});
    }
    updateUI();
}

QFuture<bool> PdfPageUtil::updateWaterData(QWidget *context, QByteArray image, double opacity)
{
    QPointer<PdfPageUtil> self(this);
    // Stored before the work starts because dealWaterImage reads the image from the settings, not
    // from an argument.
    setting.waterData = image;
    // The mark with the former opacity belongs to the former image.
    setting.editWaterData.reset();
    waterEdit = true;
    const QFuture<BNLoadingResult<bool>> dealing = showLoading(dealWaterImage(context, opacity));
    co_await whenDone(dealing);
    const BNLoadingResult<bool> done = resultOf(dealing);
    if (!self)
        co_return false;
    if (loaded(done))
        co_return true;
    AppOverlay::toastKey(failureImageDeal);
    co_return false;
}

// Works out the mark's starting size and place from the window and the label, then applies the
// opacity. The answer is that of the opacity step alone.
QFuture<bool> PdfPageUtil::dealWaterImage(QWidget *context, double opacity)
{
    QPointer<PdfPageUtil> self(this);
    QPointer<QWidget> anchor(context);
    const QByteArray water = setting.waterData.value_or(QByteArray());
    const QFuture<QSize> measuring = runHandedBack([water] { return PdfImageUtil::imageSize(water); });
    co_await whenDone(measuring);
    const QSize size = resultOf(measuring);
    if (!self)
        co_return false;
    // Guards the division below. An image that cannot be measured skips the placing and goes
    // straight to the opacity step.
    if (size.width() > 0 && size.height() > 0) {
        const QSize window = anchor ? anchor->window()->size() : AppFrame::mainMinSize;
        const double ratio = std::min(double(std::max(size.width(), size.height())) /
                                          std::min(size.width(), size.height()),
                                      maxWaterRatio);
        // An image of 600 by 200 has ratio 3, so in a window of the smallest width the side is 1 *
        // 50 * 3 = 150, and in one twice as wide 300. The mark is then fitted into that square.
        const double side = window.width() / double(AppFrame::mainMinSize.width()) * waterSidePerRatio * ratio;
        const QSizeF mark = AppLimit::fitMaxSize(QSizeF(side, side), QSizeF(size));
        setting.waterMark_width = mark.width();
        setting.waterMark_height = mark.height();
        // Heights come before widths in both pairs of arguments, the view's and the label's;
        // swapping them would still compile.
        const QPointF at = HomePdfFrame::getWaterMaskOffset(window.height(), AppFrame::homeCenterWidth(window.width()),
                                                            mark, setting.paperHeight, setting.paperWidth);
        setting.water_x = at.x();
        setting.water_y = at.y();
    }
    const QFuture<bool> applying = dealWaterOpacity(opacity);
    co_await whenDone(applying);
    co_return resultOf(applying, false);
}

// Changes the opacity without touching size or place, and announces it with an event instead of
// rebuilding the screen. A failure is silent here.
QFuture<void> PdfPageUtil::onWaterValue(double value)
{
    QPointer<PdfPageUtil> self(this);
    const QFuture<BNLoadingResult<bool>> applying = showLoading(dealWaterOpacity(value));
    co_await whenDone(applying);
    const BNLoadingResult<bool> done = resultOf(applying);
    if (self && loaded(done))
        bus_.fire(HomePdfDetailWaterValueChangeEvent{});
}

void PdfPageUtil::onWaterDelete()
{
    // Clears the geometry only; the images, the text form, the opacity and the kind of mark have
    // to be reset one by one below.
    resetWaterData();
    setting.waterData.reset();
    setting.editWaterData.reset();
    setting.waterDataString.clear();
    setting.waterMark_value.value = fullOpacity;
    setting.water_index = 0;
    waterEdit = false;
    updateUI();
}

// Leaves the image, opacity and `water_index` alone, so it also serves to clear the old place
// before a new mark is set.
void PdfPageUtil::resetWaterData()
{
    setting.water_x = 0;
    setting.water_y = 0;
    setting.water_width = 0;
    setting.water_height = 0;
    setting.waterMark_x = 0;
    setting.waterMark_y = 0;
    setting.waterMark_width = 0;
    setting.waterMark_height = 0;
}

void PdfPageUtil::changeWaterEdit(bool on)
{
    if (!setting.waterData)
        return;
    waterEdit = on;
    updateUI();
}

// --- Label size ---

QFuture<void> PdfPageUtil::onCustom(QWidget *context)
{
    QPointer<PdfPageUtil> self(this);
    QStringList titles;
    for (const MenuBean &menu : sizeMenus)
        titles << LocaleTextUtil::text(menu.title);
    BNPickerOptions options;
    options.selectedIndex = sizeIndex;
    options.targetContext = context;
    const QFuture<std::optional<int>> choosing = BNDialogHelper::showSinglePickerIndex(titles, options);
    co_await whenDone(choosing);
    const std::optional<int> chosen = resultOf(choosing);
    // The lists are read again after the wait, so the chosen index is checked against their
    // present size.
    if (!self || !chosen || *chosen < 0 || *chosen >= sizeMenus.size())
        co_return;
    showWaterEdit();
    sizeIndex = *chosen;
    if (sizeIndex == 1) {
        // A custom size belongs to no entry of the list, so the id goes, while the width and
        // height stay as the starting point.
        setting.commonSizeId.clear();
    } else if (!sizes.isEmpty()) {
        // Going custom cleared the id, so there is no earlier choice to return to and the first
        // size is taken. With an empty list the label keeps its size.
        useCommonSize(sizes.first());
    }
    updateUI();
}

QFuture<void> PdfPageUtil::onCustomSize(QWidget *context)
{
    QPointer<PdfPageUtil> self(this);
    QStringList titles;
    BNPickerOptions options;
    for (const SizeBean &size : sizes) {
        // The number of titles gathered so far is this size's index, so the test must come before
        // the append. Without a match the picker keeps its default selection.
        if (size.id == setting.commonSizeId)
            options.selectedIndex = int(titles.size());
        titles << UnitUtil::localSizeString(size.width, size.height);
    }
    options.targetContext = context;
    const QFuture<std::optional<int>> choosing = BNDialogHelper::showSinglePickerIndex(titles, options);
    co_await whenDone(choosing);
    const std::optional<int> chosen = resultOf(choosing);
    if (!self || !chosen || *chosen < 0 || *chosen >= sizes.size())
        co_return;
    showWaterEdit();
    useCommonSize(sizes.at(*chosen));
    updateUI();
}

void PdfPageUtil::useCommonSize(const SizeBean &size)
{
    setting.commonSizeId = size.id;
    setting.paperWidth = size.width;
    setting.paperHeight = size.height;
    configSize(setting.paperWidth, setting.paperHeight);
}

void PdfPageUtil::onChangeSize()
{
    // Must run before configSettingSize: it compares the typed text with the size still stored.
    // The other way round the stored size would already be the typed one, and an edit could pass
    // for the common size.
    resetCustom();
    configSettingSize();
    showWaterEdit();
    updateUI();
}

bool PdfPageUtil::showsLength(const QString &text, double mm) const
{
    // Inches are compared as displayed, to two decimals. 50 mm shows as 1.97, which converts back
    // to about 50.04 mm, so a comparison in millimetres would take an untouched field for an
    // edited one.
    if (isInch)
        return text == QString::number(UnitUtil::inch(mm), 'f', 2);
    return double(NetStringNullExtension::toInt(text)) == mm;
}

// Keeps the common size only while both fields still show it. It never goes the other way: typing
// the numbers of a listed size in custom mode stays custom.
void PdfPageUtil::resetCustom()
{
    if (sizeIndex == 0 && showsLength(widthController.text(), setting.paperWidth)
        && showsLength(heightController.text(), setting.paperHeight))
        return;
    sizeIndex = 1;
    setting.commonSizeId.clear();
}

double PdfPageUtil::typedLength(const QString &text) const
{
    // Inches may have decimals, so 2.5 gives 63.5 mm; millimetres are read as a whole number.
    return isInch ? UnitUtil::mm(NetStringNullExtension::toDouble(text)) : double(NetStringNullExtension::toInt(text));
}

void PdfPageUtil::configSettingSize()
{
    // The settings hold millimetres whatever unit the fields show.
    setting.paperWidth = typedLength(widthController.text());
    setting.paperHeight = typedLength(heightController.text());
}

// --- Sending ---

QFuture<void> PdfPageUtil::onSend()
{
    QPointer<PdfPageUtil> self(this);
    if (images.isEmpty())
        co_return;
    // Must come before measuring: it ends water-mark editing and brings the view back to scale 1,
    // so the rectangles read below are not those of a zoomed page.
    co_await whenDone(resetSome());
    // The pending action repeats the whole of onSend, because the view may be zoomed or edited
    // again before the last page is rendered.
    if (!self || waitLoadFinish([this] { onSend(); }))
        co_return;
    // A missing view means the screen is gone or not built: nothing to measure, nothing sent.
    if (!contentKey)
        co_return;
    const QRectF header = windowRect(contentKey);
    setting.header_x = header.x();
    setting.header_y = header.y();
    setting.header_w = header.width();
    setting.header_h = header.height();
    if (setting.waterData) {
        if (!waterKey || !waterImageKey)
            co_return;
        const QRectF frame = windowRect(waterKey);
        // Stored relative to the label: a label at x 300 with the frame at x 340 gives 40. The
        // image's rectangle below stays in window coordinates.
        setting.water_x = frame.x() - setting.header_x;
        setting.water_y = frame.y() - setting.header_y;
        setting.water_width = frame.width();
        setting.water_height = frame.height();
        const QRectF mark = windowRect(waterImageKey);
        setting.waterMark_x = mark.x();
        setting.waterMark_y = mark.y();
        setting.waterMark_width = mark.width();
        setting.waterMark_height = mark.height();
    }
    co_await whenDone(toNext());
}

QFuture<void> PdfPageUtil::resetSome()
{
    waterEdit = false;
    // Noted before the scale is overwritten; only a view that was zoomed needs the wait for a new
    // layout.
    const bool zoomed = scale != 1;
    scale = 1;
    updateUI();
    if (!zoomed)
        return QtFuture::makeReadyFuture();
    return waitMs(relayoutMs);
}

QFuture<void> PdfPageUtil::toNext()
{
    const double gap = NetStringNullExtension::toDouble(columnGapController.text());
    setting.column_gap = isInch ? UnitUtil::mm(gap) : gap;
    setting.columnCount = NetStringNullExtension::toInt(columnController.text());
    // The clamping and the mark's text form below are applied to this copy, so the settings behind
    // the open screen are not altered by them.
    HomePdfSettingBean copy = setting.copyNew();
    SettingWrite::told(CacheUtil::writePdfSetting(copy), "the PDF settings");
    // The preview and the print record get the settings as stored: the label size clamped, and the mark as
    // text, so that reprinting the record brings the mark back.
    copy.checkData();
    // Cleared when there is no mark, so text left from an earlier one does not reach the record.
    copy.waterDataString = copy.waterData ? QString::fromLatin1(copy.waterData->toBase64()) : QString();
    HomePdfPreviewBean preview;
    preview.file = file.copyNew();
    preview.setting = copy;
    bus_.fire(HomePdfRefreshEvent{});
    for (const Page &page : images) {
        // `needDeal` is set on the copy, so sending does not make the pages on the screen out of
        // date.
        HomePdfDetailBean label = page->copyNew();
        // The print road draws the mark into the processed image, so it has to be made again.
        if (copy.editWaterData)
            label.needDeal = true;
        preview.images << label;
    }
    showPreviewPdfDialog(QVariant::fromValue(preview));
    return QtFuture::makeReadyFuture();
}
