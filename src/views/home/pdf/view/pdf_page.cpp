/*
 * Builds the PDF pane from the state of its controller and sends the user's actions back to it.
 * The controller's rebuild callback and some bus events lead to rebuild(), which shows either the
 * drop zone or the page panel with its strip, then refreshes the settings bar. While the pane is
 * hidden a rebuild only sets a flag, and showEvent() carries it out. Views hold pointers into the
 * controller, so they have to be destroyed before it.
 */
#include "views/home/pdf/view/pdf_page.h"

#include "app/utils/app_events.h"
#include "app/utils/app_frame.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_retire.h"
#include "print/home_pdf_frame.h"
#include "views/fill/template_nav_bar.h"
#include "views/home/index/home_panes.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/right_bar/pdf_right_bar.h"
#include "views/home/pdf/view/pdf_content_bottom_menu.h"
#include "views/home/pdf/view/pdf_content_header.h"
#include "views/home/pdf/view/pdf_content_top_menu.h"
#include "views/home/pdf/view/pdf_empty.h"
#include "views/home/pdf/view/pdf_images.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPanelTop = 20;
constexpr int kBottomGap = 20;
constexpr int kStripGap = 16;

// Drops a piece of the pane that may hold the control whose tap started this rebuild.
template <class T>
void dropLater(QPointer<T> &piece)
{
    BNRetire::later(piece);
    // Emptied at once, so the callers' null checks see the piece as gone and a replacement can be
    // built in the same pass.
    piece = nullptr;
}

} // namespace

PdfPage::PdfPage(EventBus &bus, const std::optional<TemplateBean> &templateBean, QWidget *parent)
    : QWidget(parent), util_(std::make_unique<PdfPageUtil>(bus))
{
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PdfPage { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    nav_ = new TemplateNavBar({}, this);
    column->addWidget(nav_);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    work_ = new QWidget(this);
    workColumn_ = new QVBoxLayout(work_);
    workColumn_->setContentsMargins(kWorkLeft, kPanelTop, kWorkRight, 0);
    workColumn_->setSpacing(kStripGap);
    // The stretch stays last and takes the spare height; pieces are inserted before it by index,
    // which keeps them at the top.
    workColumn_->addStretch(1);
    row->addWidget(work_, 1);
    rowLayout_ = row;

    // Connected before anything is loaded, so a rebuild asked for during loading is not lost: it
    // marks the pane dirty while it is hidden.
    util_->rebuild = [this] { rebuild(); };
    subscription_ = bus.onAll([this](const BusMessage &message) { onEvent(message); });
    util_->loadSettingData();
    if (templateBean && templateBean->fun == AppFun::pdf)
        util_->loadTemplate(*templateBean);
    rebuild();
}

PdfPage::~PdfPage()
{
    // The bus and the controller are cut off first, so neither can call into the pane while its
    // views are being deleted.
    subscription_.cancel();
    util_->rebuild = nullptr;
    // Every view goes before the controller whose text fields and scroll positions they are bound to, which
    // the page owns and which ends with its members, after this.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void PdfPage::install(EventBus &bus)
{
    // The builder keeps a reference to the bus, which therefore has to outlive the installed
    // builder.
    HomePanes::install(AppFun::pdf, [&bus](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
        // A kept pane has heard the hand-over on the event bus already.
        return shown ? shown : new PdfPage(bus, args.templateBean);
    });
}

double PdfPage::windowHeight() const
{
    return window()->height();
}

double PdfPage::homeCenterWidth() const
{
    return isWindow() ? width() : AppFrame::homeCenterWidth(window()->width());
}

PdfEmpty *PdfPage::emptyZone() const
{
    return empty_;
}

QWidget *PdfPage::pagePanel() const
{
    return panel_;
}

PdfContentTopMenu *PdfPage::topMenu() const
{
    return topMenu_;
}

PdfContentHeader *PdfPage::header() const
{
    return header_;
}

PdfContentBottomMenu *PdfPage::bottomMenu() const
{
    return bottomMenu_;
}

PdfImages *PdfPage::images() const
{
    return images_;
}

void PdfPage::rebuild()
{
    // Several changes made while hidden collapse into one build, since only the flag is kept and
    // the controller's state is read when the build runs.
    if (!isVisible()) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    TemplateNavBarArgs nav;
    nav.title = LocaleTextUtil::text(QStringLiteral("print_pdf"));
    nav.reset = util_->file.fileData.has_value() || util_->templateBean.has_value();
    // The callbacks hold a guarded pointer, so one that fires after the controller is gone does
    // nothing.
    QPointer<PdfPageUtil> util = util_.get();
    nav.onReset = [util] {
        if (util)
            util->onRefresh();
    };
    nav_->apply(nav);
    // The controller's image list alone decides the view; a loaded file without images still shows
    // the drop zone.
    if (util_->images.isEmpty())
        showEmpty();
    else
        showPages();
    rebuildRightBar();
}

void PdfPage::showEmpty()
{
    // The header and both menus are children of the panel, so they go with it; the strip is a
    // separate child of the work area and has to be dropped on its own.
    dropLater(panel_);
    dropLater(images_);
    if (!empty_) {
        QPointer<PdfPageUtil> util = util_.get();
        empty_ = new PdfEmpty(
            [util] {
                if (util)
                    util->onAddFile();
            },
            [util](const std::optional<QByteArray> &bytes, const QString &name, const QString &path) {
                if (util)
                    util->onDragFile(bytes, name, path);
            },
            work_);
        workColumn_->insertWidget(0, empty_);
    }
    empty_->setFixedHeight(qRound(HomePdfFrame::contentHeight(windowHeight())));
}

void PdfPage::showPages()
{
    dropLater(empty_);
    QPointer<PdfPageUtil> util = util_.get();
    // The panel, header and strip are made once and kept across rebuilds, which preserves their
    // widgets; the two menus below are made anew each time because their arguments are passed at
    // construction.
    if (!panel_) {
        panel_ = new QWidget(work_);
        panelColumn_ = new QVBoxLayout(panel_);
        panelColumn_->setContentsMargins(0, 0, 0, kBottomGap);
        panelColumn_->setSpacing(0);
        header_ = new PdfContentHeader(util_.get(), panel_);
        // The stretch factor gives the header the height that the menus leave over.
        panelColumn_->addWidget(header_, 1);
        workColumn_->insertWidget(0, panel_);
        images_ = new PdfImages(&util_->imagesController, work_);
        workColumn_->insertWidget(1, images_);
    }
    panel_->setFixedHeight(qRound(HomePdfFrame::contentHeight(windowHeight())));

    dropLater(topMenu_);
    PdfContentTopMenuArgs top;
    top.paperAi = util_->setting.paper_ai;
    top.onPaperAI = [util] { if (util) util->onPaperAI(); };
    top.onPaperCropSplit = [util] { if (util) util->onPaperCropSplit(); };
    top.onPaperAiSplit = [util] { if (util) util->onPaperAiSplit(); };
    topMenu_ = new PdfContentTopMenu(top, &util_->menuController, panel_);
    // Index 0 puts the new menu above the kept header, while the bottom menu is simply appended
    // after it.
    panelColumn_->insertWidget(0, topMenu_);

    header_->apply(windowHeight(), homeCenterWidth());

    dropLater(bottomMenu_);
    PdfContentBottomMenuArgs bottom;
    // The last remaining page cannot be removed from here.
    bottom.showDelete = util_->pageCount > 1;
    bottom.scale = util_->scale;
    bottom.onRemovePage = [util] { if (util) util->onRemovePage(); };
    bottom.onImageSmall = [util] { if (util) util->onImageSmall(); };
    bottom.onImageBig = [util] { if (util) util->onImageBig(); };
    bottom.onImageFit = [util] { if (util) util->onImageFit(); };
    bottomMenu_ = new PdfContentBottomMenu(bottom, panel_);
    panelColumn_->addWidget(bottomMenu_);

    PdfImagesArgs strip;
    // This list may be shorter than pageCount; the strip draws empty cells for the rest.
    for (const PdfPageUtil::Page &page : util_->images)
        strip.images << page->showData;
    strip.pageIndex = util_->pageIndex;
    strip.pageCount = util_->pageCount;
    strip.printIndex = util_->setting.printIndex;
    strip.onTap = [util](int index) { if (util) util->onImagesTap(index); };
    images_->apply(std::move(strip));
}

void PdfPage::rebuildRightBar()
{
    // The settings bar is created once and then updated in place, so its widgets outlive each
    // rebuild.
    if (!rightBar_) {
        rightBar_ = new PdfRightBar(*util_, this);
        rightBar_->setFixedWidth(kRightBarWidth);
        rowLayout_->addWidget(rightBar_);
    } else {
        rightBar_->apply(*util_);
    }
}

void PdfPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (dirty_)
        rebuild();
}

void PdfPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only sizes that depend on the window are renewed here; the controls are not rebuilt. Either
    // view may be absent, hence the checks.
    const int height = qRound(HomePdfFrame::contentHeight(windowHeight()));
    if (empty_)
        empty_->setFixedHeight(height);
    if (panel_)
        panel_->setFixedHeight(height);
    if (header_)
        header_->apply(windowHeight(), homeCenterWidth());
}

void PdfPage::onEvent(const BusMessage &message)
{
    if (const auto *change = message.as<HomeTabChangeEvent>()) {
        // A tab change concerns this pane only if it carries a template, the pointer is set and
        // the template is of the PDF kind; otherwise it is ignored.
        const auto *shared = std::get_if<SharedTemplate>(&change->data);
        if (shared && *shared && (*shared)->fun == AppFun::pdf)
            util_->loadTemplate(**shared);
    } else if (message.is<LanguageChangeEvent>() || message.is<UnitChangeEvent>()) {
        // The drop zone's texts are set when it is made.
        dropLater(empty_);
        // The units change before the rebuild, so the new views read the converted state. A hidden
        // pane has already lost its old drop zone and makes a new one when shown.
        util_->changeUnit();
        rebuild();
    } else if (message.is<UserChangeEvent>()) {
        util_->closeData();
    }
}
