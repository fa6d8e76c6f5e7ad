#include "views/home/pdf/page/pdf_page_util.h"

#include "app/utils/app_limit.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/app_events.h"
#include "app/utils/unit_util.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"

#include <cmath>

PdfPageUtil::PdfPageUtil(QObject *parent) : QObject(parent)
{
    isInch = UnitUtil::isInch();
    sizeMenus = {MenuBean{{}, QStringLiteral("generic_common_use"), QStringLiteral("0")},
                 MenuBean{{}, QStringLiteral("generic_customize"), QStringLiteral("1")}};
    sizes = AppLimit::vipSizes();
    openDocument = [](const QByteArray &bytes, QString *error) { return PdfRendererDocument::open(bytes, error); };
    // Cancel on the progress dialog gives up what waited for the pages; the pages already rendered stay.
    cancelSubscription_ = eventBus().on<DealImagesCancelEvent>([this](const DealImagesCancelEvent &) {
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
    loadFinish_ = value;
    dismissLoadingOther();
    emit loadFinishChanged(value);
}

PdfPageUtil::Page PdfPageUtil::currentPage() const
{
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

// --- Settings and units ---

void PdfPageUtil::loadSettingData()
{
    setting = CacheUtil::readPdfSetting();
    configSetting();
}

void PdfPageUtil::configSetting()
{
    if ((setting.paperWidth == 0 || setting.paperHeight == 0) && !sizes.isEmpty()) {
        const SizeBean &first = sizes.first();
        setting.paperWidth = first.width;
        setting.paperHeight = first.height;
        setting.paper_width_inch = first.width_inch;
        setting.paper_height_inch = first.height_inch;
        setting.commonSizeId = first.id;
        setting.paper_ai = true;
    }
    setting.paperWidth = std::trunc(setting.paperWidth);
    setting.paperHeight = std::trunc(setting.paperHeight);
    columnController.setText(QString::number(setting.columnCount));
    sizeIndex = setting.commonSizeId.isEmpty() ? 1 : 0;
    configSize(setting.paperWidth, setting.paperHeight);
    configColumnGap();
}

namespace {

QString lengthText(double mm, bool inch)
{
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
    isInch = UnitUtil::isInch();
    configSize(setting.paperWidth, setting.paperHeight);
    configColumnGap();
}

// --- Navigation and view ---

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
    if (loadFinish_)
        return false;
    pendingAction = std::move(action);
    showWaitIndicator();
    return true;
}

void PdfPageUtil::showWaitIndicator()
{
    if (waitShowing_)
        return;
    waitShowing_ = true;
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
        OverlayManager::instance().closeLoading();
}

void PdfPageUtil::dismissLoadingOther()
{
    if (!loadFinish_ || !pendingAction)
        return;
    closeWaitIndicator();
    // Cleared first: the action may have to wait again and store itself anew.
    const auto action = std::move(pendingAction);
    pendingAction = nullptr;
    action();
}
