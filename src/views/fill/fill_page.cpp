#include "views/fill/fill_page.h"

#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "app/utils/user_util.h"
#include "design/bn_retire.h"
#include "utils/printer_util.h"
#include "views/fill/fill_action_widget.h"
#include "views/fill/fill_canvas_widget.h"
#include "views/fill/fill_content_controls.h"
#include "views/fill/fill_list_widget.h"
#include "views/fill/fill_logic.h"
#include "views/fill/fill_record_widget.h"
#include "views/fill/fill_scan_listener.h"
#include "views/fill/template_nav_bar.h"
#include "views/home/index/home_panes.h"
#include "views/preview/preview_cells.h"
#include "views/preview/preview_template_left_bar.h"
#include "views/preview/preview_util.h"
#include "views/scene/scene_empty_login_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace {

// The strip under the label box: dragging it makes the box taller or shorter.
class DragStrip : public QWidget {
public:
    explicit DragStrip(std::function<void(double)> onDrag, QWidget *parent)
        : QWidget(parent), onDrag_(std::move(onDrag))
    {
        setFixedHeight(FillPage::kDragStripHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { last_ = event->globalPosition().y(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const double y = event->globalPosition().y();
        if (onDrag_)
            onDrag_(y - last_);
        last_ = y;
    }

private:
    std::function<void(double)> onDrag_;
    double last_ = 0;
};

// A hand-over is a new one when it names another label or carries another document.
bool sameHandOver(const std::optional<TemplateBean> &a, const std::optional<TemplateBean> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id && a->db_id == b->db_id && a->openTime == b->openTime && a->editJsonString == b->editJsonString;
}

QWidget *verticalLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    return line;
}

} // namespace

FillPage::FillPage(const AppServices &services, AppFun fun, const std::optional<TemplateBean> &templateBean,
                   QWidget *parent)
    : QWidget(parent), services_(services), printer_(services.printer), fun_(fun)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("FillPage { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    nav_ = new TemplateNavBar({}, this);
    column->addWidget(nav_);
    body_ = new QStackedLayout;
    column->addLayout(body_, 1);

    signedIn_ = new QWidget(this);
    auto *row = new QHBoxLayout(signedIn_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    work_ = new QWidget(signedIn_);
    workColumn_ = new QVBoxLayout(work_);
    workColumn_->setContentsMargins(0, 0, 0, 0);
    workColumn_->setSpacing(0);
    row->addWidget(work_, 1);
    row->addWidget(verticalLine(signedIn_));
    signedInRow_ = row;
    body_->addWidget(signedIn_);
    login_ = new SceneEmptyLoginPage(this);
    body_->addWidget(login_);

    connect(&printer_, &CurrentPrinter::changed, this, [this] {
        if (logic_)
            logic_->printerRefresh();
    });
    start(fun, templateBean);
}

FillPage::~FillPage() = default;

void FillPage::install(const AppServices &services)
{
    for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun})
        HomePanes::install(fun, [services](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
            if (auto *page = qobject_cast<FillPage *>(shown)) {
                page->update(args.fun, args.templateBean);
                return page;
            }
            return new FillPage(services, args.fun, args.templateBean);
        });
}

void FillPage::start(AppFun fun, const std::optional<TemplateBean> &templateBean)
{
    fun_ = fun;
    handed_ = templateBean;
    disconnect(updates_);
    logic_ = FillLogic::of(services_, fun);
    updates_ = connect(logic_, &FillLogic::updateUI, this, &FillPage::rebuild);
    delete rowsArea_;
    rowsArea_ = nullptr;
    list_ = nullptr;
    // The panel's number cells keep the controller they were built with, so each mode gets its own panel.
    delete panel_;
    panel_ = new PreviewTemplateLeftBar(panelArgs(), signedIn_);
    panel_->setFixedWidth(kPanelWidth);
    signedInRow_->addWidget(panel_);
    rebuild();
    logic_->setNewFun(fun, templateBean);
}

void FillPage::update(AppFun fun, const std::optional<TemplateBean> &templateBean)
{
    if (fun != fun_) {
        start(fun, templateBean);
        return;
    }
    if (!templateBean || sameHandOver(templateBean, handed_))
        return;
    handed_ = templateBean;
    logic_->setNewTemplate(*templateBean);
}

// The title, the label box and the records are made with their texts; a new language makes them again.
void FillPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void FillPage::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (logic_ && (fun_ == AppFun::scan_fill || fun_ == AppFun::scan_gun))
        logic_->onPointer(true);
}

void FillPage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (logic_ && (fun_ == AppFun::scan_fill || fun_ == AppFun::scan_gun))
        logic_->onPointer(false);
}

void FillPage::replace(QPointer<QWidget> &slot, QWidget *fresh, int position)
{
    // The new piece takes the slot before the old one goes: hiding a piece under the pointer makes Qt send
    // the pane an enter or leave event at once, and in the scan modes that rebuilds the pane right here.
    // That rebuild must find the new piece to replace, not the old one again, or the new one stays for good.
    QWidget *old = std::exchange(slot, fresh);
    if (fresh)
        workColumn_->insertWidget(position, fresh);
    // A tap inside the old widget may be what asked for this rebuild; it goes once that returns.
    BNRetire::later(old);
}

PreviewLeftBarArgs FillPage::panelArgs() const
{
    QPointer<FillLogic> logic = logic_;
    FillState &state = logic_->state();
    PreviewLeftBarArgs args;
    args.direction = state.printDirection;
    args.mirror = state.printMirror;
    args.copies = &state.copiesController;
    args.onDirectionChange = [logic](int value) { if (logic) logic->onChangeDirection(value); };
    args.onMirrorChange = [logic](int value) { if (logic) logic->onChangeMirror(value); };
    args.onPrinterSettings = [] { PreviewUtil::openPrinterSettings(); };
    args.onChoosePrinter = [logic] { if (logic) logic->onPrinter(); };
    args.onPrint = [logic] { if (logic) logic->onSend(); };
    args.printerName = printer_.shownName();
    args.printerBluetooth = PreviewPrinterContent::showsBluetooth(printer_);
    args.printerUsable = state.printerReady;
    args.showRedBlack = PreviewUtil::showRedBlack(printer_);
    args.canSend = state.canSend;
    args.redBlack = state.printRedBlack;
    args.onRedBlackChange = [logic](bool value) { if (logic) logic->onRedBlack(value); };
    args.pinSend = false;
    return args;
}

void FillPage::rebuild()
{
    if (!logic_)
        return;
    TemplateNavBarArgs nav;
    nav.title = logic_->getFunText();
    nav.refresh = true;
    QPointer<FillLogic> logic = logic_;
    nav.onRefresh = [logic] { if (logic) logic->onRefresh(); };
    nav_->apply(nav);

    const FillState &state = logic_->state();
    // Scans are taken only while the pointer is over the pane and no row has the keys.
    if (state.pointerInside && !state.rowFocused) {
        if (!listener_)
            listener_ = std::make_unique<FillScanListener>([this](const QString &scan) {
                if (logic_)
                    logic_->acceptScan(scan, isVisible());
            });
    } else {
        listener_.reset();
    }

    if (!UserUtil::isLogin()) {
        body_->setCurrentWidget(login_);
        return;
    }
    body_->setCurrentWidget(signedIn_);
    panel_->apply(panelArgs());
    rebuildWork();
}

void FillPage::rebuildWork()
{
    const FillState &state = logic_->state();
    const bool hasTemplate = state.fillTemplate.has_value();
    QPointer<FillLogic> logic = logic_;
    QWidget *preview = hasTemplate ? static_cast<QWidget *>(new FillCanvasWidget(logic_))
                                   : new FillEmptyWidget([logic] { if (logic) logic->selectTemplate(); });
    preview->setFixedHeight(int(state.previewHeight));
    replace(preview_, preview, 0);
    if (!drag_) {
        drag_ = new DragStrip([logic](double distance) { if (logic) logic->onDragVertical(distance); }, work_);
        workColumn_->insertWidget(1, drag_);
    }
    replace(records_, state.fillRecords.isEmpty() ? nullptr : new FillRecordWidget(logic_), 2);
    const int actionsAt = records_ ? 3 : 2;
    replace(actions_, hasTemplate ? new FillActionWidget(logic_) : nullptr, actionsAt);
    if (!rowsArea_) {
        rowsArea_ = new QScrollArea(work_);
        rowsArea_->setFrameShape(QFrame::NoFrame);
        rowsArea_->setWidgetResizable(true);
        list_ = new FillListWidget(logic_);
        rowsArea_->setWidget(list_);
        workColumn_->addWidget(rowsArea_, 1);
        // Takes the free height while the rows are hidden.
        workColumn_->addStretch(0);
    }
    rowsArea_->setVisible(hasTemplate);
}
