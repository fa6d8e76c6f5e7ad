#include "views/preview/preview_page.h"

#include "app/bean/template_bean.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_retire.h"
#include "utils/printer_util.h"
#include "views/preview/preview_frame.h"
#include "views/preview/preview_cells.h"
#include "views/preview/preview_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

PreviewPage::PreviewPage(PreviewUtil &util, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), util_(util)
{
    setFixedSize(PreviewFrame::dialogWidth, PreviewFrame::dialogHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PreviewPage { background: white; border-radius: 8px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new BNDialogTitleBar(title(), std::move(onClose));
    column->addWidget(title_);
    columns_ = new QHBoxLayout;
    columns_->setContentsMargins(PreviewFrame::inset, PreviewFrame::inset, PreviewFrame::inset, PreviewFrame::inset);
    columns_->setSpacing(PreviewFrame::inset);
    column->addLayout(columns_, 1);
}

QString PreviewPage::title()
{
    return LocaleTextUtil::text(QStringLiteral("print_preview"));
}

void PreviewPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !left_)
        return;
    title_->setTitle(title());
    // The option column keeps its cells, texts and all, across rebuilds: a new language makes it anew.
    columns_->removeWidget(left_);
    // The event goes on to the old column after this returns.
    BNRetire::later(left_);
    left_ = nullptr;
    rebuild();
}

void PreviewPage::start()
{
    connect(&util_.printer(), &CurrentPrinter::changed, this, [this] { util_.printerRefresh(); });
    util_.updateUI = [this] { rebuild(); };
    util_.imageController.rebuild = [this] { rebuild(); };
    rebuild();
}

PreviewLeftBarArgs PreviewPage::commonLeftArgs()
{
    PreviewLeftBarArgs args;
    args.direction = util_.direction;
    args.mirror = util_.mirror;
    args.copies = &util_.copies;
    args.onDirectionChange = [this](int value) { util_.onChangeDirection(value); };
    args.onMirrorChange = [this](int value) { util_.onChangeMirror(value); };
    args.onPrinterSettings = [] { PreviewUtil::openPrinterSettings(); };
    args.onChoosePrinter = [this] { util_.onPrinter(); };
    args.onPrint = [this] { util_.onSend(); };
    args.printerName = util_.printer().shownName();
    args.printerBluetooth = PreviewPrinterContent::showsBluetooth(util_.printer());
    args.printerUsable = util_.printerUsable;
    args.headNotice = util_.headNotice();
    return args;
}

PreviewRightBarArgs PreviewPage::commonRightArgs()
{
    PreviewRightBarArgs args;
    args.controller = &util_.imageController;
    args.mirror = util_.mirror;
    args.direction = util_.direction;
    const QSizeF size = util_.size();
    args.width = size.width();
    args.height = size.height();
    args.pages.onZoomOut = [this] { util_.onImageSmall(); };
    args.pages.onZoomIn = [this] { util_.onImageBig(); };
    args.pages.onFit = [this] { util_.onImageFit(); };
    args.mark = util_.labelMark();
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
    args.showRedBlack = PreviewUtil::showRedBlack(util_.printer());
    args.redBlack = util_.redBlack;
    args.onRedBlackChange = [this](bool value) { util_.onRedBlack(value); };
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
    if (!left_) {
        left_ = new PreviewTemplateLeftBar(leftArgs());
        columns_->insertWidget(0, left_, 1);
    } else {
        left_->apply(leftArgs());
    }
    auto *right = new PreviewTemplateRightBar(rightArgs());
    if (right_) {
        delete columns_->replaceWidget(right_, right);
        // A tap in the old column may be what asked for this rebuild; it goes once that returns.
        BNRetire::later(right_);
    } else {
        columns_->addWidget(right);
    }
    right_ = right;
}
