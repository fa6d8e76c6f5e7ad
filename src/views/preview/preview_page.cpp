#include "views/preview/preview_page.h"

#include "app/utils/app_events.h"
#include "app/bean/template_bean.h"
#include "app/utils/app_util.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "utils/printer_util.h"
#include "views/preview/preview_frame.h"
#include "views/preview/preview_util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PreviewPage::PreviewPage(PreviewUtil &util, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    setFixedSize(PreviewFrame::dialogWidth, PreviewFrame::dialogHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PreviewPage { background: white; border-radius: 8px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("print_preview")), std::move(onClose)));
    m_columns = new QHBoxLayout;
    m_columns->setContentsMargins(PreviewFrame::inset, PreviewFrame::inset, PreviewFrame::inset, PreviewFrame::inset);
    m_columns->setSpacing(PreviewFrame::inset);
    column->addLayout(m_columns, 1);
}

void PreviewPage::start()
{
    m_printerState = eventBus().on<PrinterStateRefreshEvent>([this](const PrinterStateRefreshEvent &) {
        m_util.printerRefresh();
    });
    m_util.updateUI = [this] { rebuild(); };
    m_util.imageController.rebuild = [this] { rebuild(); };
    rebuild();
}

PreviewLeftBarArgs PreviewPage::commonLeftArgs()
{
    PreviewLeftBarArgs args;
    args.direction = m_util.direction;
    args.mirror = m_util.mirror;
    args.copies = &m_util.copies;
    args.onDirectionChange = [this](int value) { m_util.onChangeDirection(value); };
    args.onMirrorChange = [this](int value) { m_util.onChangeMirror(value); };
    args.onPrinterSettings = [] { PrinterUtil::preferences(); };
    args.onChoosePrinter = [this] { m_util.onPrinter(); };
    args.onPrint = [this] { m_util.onSend(); };
    args.printerName = AppUtil::cur_device_name();
    args.printerUsable = m_util.printerUsable;
    return args;
}

PreviewRightBarArgs PreviewPage::commonRightArgs()
{
    PreviewRightBarArgs args;
    args.controller = &m_util.imageController;
    args.mirror = m_util.mirror;
    args.direction = m_util.direction;
    const QSizeF size = m_util.size();
    args.width = size.width();
    args.height = size.height();
    args.pages.onZoomOut = [this] { m_util.onImageSmall(); };
    args.pages.onZoomIn = [this] { m_util.onImageBig(); };
    args.pages.onFit = [this] { m_util.onImageFit(); };
    return args;
}

PreviewLeftBarArgs PreviewPage::pagedLeftArgs(PreviewPagedUtil &util)
{
    PreviewLeftBarArgs args = commonLeftArgs();
    args.firstController = &util.from;
    args.lastController = &util.to;
    args.rangeIndex = util.range;
    args.rangeMax = util.count();
    args.collate = util.collate;
    args.onChangeRange = [&util](int value) { util.onChangeRange(value); };
    // The collate box follows the copies and range texts as they are typed.
    args.onNumChange = [this] { rebuild(); };
    args.onCollate = [&util] { util.onCollate(); };
    return args;
}

PreviewRightBarArgs PreviewPage::pagedRightArgs(PreviewPagedUtil &util)
{
    PreviewRightBarArgs args = commonRightArgs();
    args.pages.index = util.current - 1;
    args.pages.total = util.count();
    args.pages.onFirst = [&util] { util.onFirstPage(); };
    args.pages.onPrevious = [&util] { util.onPrePage(); };
    args.pages.onNext = [&util] { util.onNextPage(); };
    args.pages.onLast = [&util] { util.onLastPage(); };
    return args;
}

void PreviewPage::addRedBlack(PreviewLeftBarArgs &args)
{
    args.showRedBlack = PreviewUtil::showRedBlack();
    args.redBlack = m_util.redBlack;
    args.onRedBlackChange = [this](bool value) { m_util.onRedBlack(value); };
}

void PreviewPage::addTemplate(PreviewRightBarArgs &args, const TemplateBean &templateBean,
                              const std::optional<QByteArray> &image)
{
    args.columns = int(templateBean.column_count);
    args.image = image;
    args.title = templateBean.title;
    args.type = int(templateBean.type);
}

void PreviewPage::rebuild()
{
    if (!m_left) {
        m_left = new PreviewTemplateLeftBar(leftArgs());
        m_columns->addWidget(m_left, 1);
    } else {
        m_left->apply(leftArgs());
    }
    auto *right = new PreviewTemplateRightBar(rightArgs());
    if (m_right) {
        delete m_columns->replaceWidget(m_right, right);
        // A tap in the old column may be what asked for this rebuild; it goes once that returns.
        m_right->hide();
        m_right->deleteLater();
    } else {
        m_columns->addWidget(right);
    }
    m_right = right;
}
