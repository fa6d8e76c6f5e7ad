#include "views/home/pdf/view/pdf_page.h"

#include "app/utils/app_events.h"
#include "app/utils/app_frame.h"
#include "app/utils/locale_text_util.h"
#include "views/fill/template_nav_bar.h"
#include "views/home/index/home_panes.h"
#include "views/home/pdf/home_pdf_frame.h"
#include "views/home/pdf/page/pdf_page_util.h"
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
    if (piece) {
        piece->hide();
        piece->deleteLater();
    }
    piece = nullptr;
}

} // namespace

PdfPage::PdfPage(const std::optional<TemplateBean> &templateBean, QWidget *parent)
    : QWidget(parent), m_util(new PdfPageUtil(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PdfPage { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_nav = new TemplateNavBar({}, this);
    column->addWidget(m_nav);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    m_work = new QWidget(this);
    m_workColumn = new QVBoxLayout(m_work);
    m_workColumn->setContentsMargins(kWorkLeft, kPanelTop, kWorkRight, 0);
    m_workColumn->setSpacing(kStripGap);
    m_workColumn->addStretch(1);
    row->addWidget(m_work, 1);
    m_rightSlot = new QWidget(this);
    m_rightSlot->setFixedWidth(kRightBarWidth);
    auto *slotColumn = new QVBoxLayout(m_rightSlot);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_rightSlot);

    m_util->rebuild = [this] { rebuild(); };
    m_subscription = eventBus().onAll([this](const BusMessage &message) { onEvent(message); });
    m_util->loadSettingData();
    if (templateBean && templateBean->fun == AppFun::pdf)
        m_util->loadTemplate(*templateBean);
    rebuild();
}

PdfPage::~PdfPage()
{
    m_subscription.cancel();
    m_util->rebuild = nullptr;
    // The controller goes first, while the views that point at it can still see it go.
    delete m_util;
}

void PdfPage::install()
{
    HomePanes::install(AppFun::pdf, [](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
        // A kept pane has heard the hand-over on the event bus already.
        return shown ? shown : new PdfPage(args.templateBean);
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

void PdfPage::rebuild()
{
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    TemplateNavBarArgs nav;
    nav.title = LocaleTextUtil::text(QStringLiteral("print_pdf"));
    nav.reset = m_util->file.fileData.has_value() || m_util->templateBean.has_value();
    QPointer<PdfPageUtil> util = m_util;
    nav.onReset = [util] {
        if (util)
            util->onRefresh();
    };
    m_nav->apply(nav);
    if (m_util->images.isEmpty())
        showEmpty();
    else
        showPages();
    rebuildRightBar();
}

void PdfPage::showEmpty()
{
    dropLater(m_panel);
    dropLater(m_images);
    if (!m_empty) {
        QPointer<PdfPageUtil> util = m_util;
        m_empty = new PdfEmpty(
            [util] {
                if (util)
                    util->onAddFile();
            },
            [util](const std::optional<QByteArray> &bytes, const QString &name, const QString &path) {
                if (util)
                    util->onDragFile(bytes, name, path);
            },
            m_work);
        m_workColumn->insertWidget(0, m_empty);
    }
    m_empty->setFixedHeight(qRound(HomePdfFrame::contentHeight(windowHeight())));
}

void PdfPage::showPages()
{
    dropLater(m_empty);
    QPointer<PdfPageUtil> util = m_util;
    if (!m_panel) {
        m_panel = new QWidget(m_work);
        m_panelColumn = new QVBoxLayout(m_panel);
        m_panelColumn->setContentsMargins(0, 0, 0, kBottomGap);
        m_panelColumn->setSpacing(0);
        m_header = new PdfContentHeader(m_util, m_panel);
        m_panelColumn->addWidget(m_header, 1);
        m_workColumn->insertWidget(0, m_panel);
        m_images = new PdfImages(&m_util->imagesController, m_work);
        m_workColumn->insertWidget(1, m_images);
    }
    m_panel->setFixedHeight(qRound(HomePdfFrame::contentHeight(windowHeight())));

    dropLater(m_topMenu);
    PdfContentTopMenuArgs top;
    top.paperAi = m_util->setting.paper_ai;
    top.onPaperAI = [util] { if (util) util->onPaperAI(); };
    top.onPaperCropSplit = [util] { if (util) util->onPaperCropSplit(); };
    top.onPaperAiSplit = [util] { if (util) util->onPaperAiSplit(); };
    m_topMenu = new PdfContentTopMenu(top, &m_util->menuController, m_panel);
    m_panelColumn->insertWidget(0, m_topMenu);

    m_header->apply(windowHeight(), homeCenterWidth());

    dropLater(m_bottomMenu);
    PdfContentBottomMenuArgs bottom;
    bottom.showDelete = m_util->pageCount > 1;
    bottom.scale = m_util->scale;
    bottom.onRemovePage = [util] { if (util) util->onRemovePage(); };
    bottom.onImageSmall = [util] { if (util) util->onImageSmall(); };
    bottom.onImageBig = [util] { if (util) util->onImageBig(); };
    bottom.onImageFit = [util] { if (util) util->onImageFit(); };
    m_bottomMenu = new PdfContentBottomMenu(bottom, m_panel);
    m_panelColumn->addWidget(m_bottomMenu);

    PdfImagesArgs strip;
    for (const PdfPageUtil::Page &page : m_util->images)
        strip.images << page->showData;
    strip.pageIndex = m_util->pageIndex;
    strip.pageCount = m_util->pageCount;
    strip.printIndex = m_util->setting.printIndex;
    strip.onTap = [util](int index) { if (util) util->onImagesTap(index); };
    m_images->apply(std::move(strip));
}

void PdfPage::rebuildRightBar()
{
    // The settings panel takes this slot once it is built.
}

void PdfPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_dirty)
        rebuild();
}

void PdfPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int height = qRound(HomePdfFrame::contentHeight(windowHeight()));
    if (m_empty)
        m_empty->setFixedHeight(height);
    if (m_panel)
        m_panel->setFixedHeight(height);
    if (m_header)
        m_header->apply(windowHeight(), homeCenterWidth());
}

void PdfPage::onEvent(const BusMessage &message)
{
    if (const auto *change = message.as<HomeTabChangeEvent>()) {
        const auto *shared = std::get_if<SharedTemplate>(&change->data);
        if (shared && *shared && (*shared)->fun == AppFun::pdf)
            m_util->loadTemplate(**shared);
    } else if (message.is<LanguageChangeEvent>() || message.is<UnitChangeEvent>()) {
        // The drop zone's texts are set when it is made.
        dropLater(m_empty);
        m_util->changeUnit();
        rebuild();
    } else if (message.is<UserChangeEvent>()) {
        m_util->closeData();
    }
}
