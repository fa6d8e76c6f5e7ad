#include "views/fill/fill_page.h"

#include "app/utils/app_util.h"
#include "app/utils/user_util.h"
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
#include "views/preview/preview_template_left_bar.h"
#include "views/preview/preview_util.h"
#include "views/scene/scene_empty_login_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The strip under the label box: dragging it makes the box taller or shorter.
class DragStrip : public QWidget {
public:
    explicit DragStrip(std::function<void(double)> onDrag, QWidget *parent)
        : QWidget(parent), m_onDrag(std::move(onDrag))
    {
        setFixedHeight(FillPage::kDragStripHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { m_last = event->globalPosition().y(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const double y = event->globalPosition().y();
        if (m_onDrag)
            m_onDrag(y - m_last);
        m_last = y;
    }

private:
    std::function<void(double)> m_onDrag;
    double m_last = 0;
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

FillPage::FillPage(AppFun fun, const std::optional<TemplateBean> &templateBean, QWidget *parent)
    : QWidget(parent), m_fun(fun)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("FillPage { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_nav = new TemplateNavBar({}, this);
    column->addWidget(m_nav);
    m_body = new QStackedLayout;
    column->addLayout(m_body, 1);

    m_signedIn = new QWidget(this);
    auto *row = new QHBoxLayout(m_signedIn);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_work = new QWidget(m_signedIn);
    m_workColumn = new QVBoxLayout(m_work);
    m_workColumn->setContentsMargins(0, 0, 0, 0);
    m_workColumn->setSpacing(0);
    row->addWidget(m_work, 1);
    row->addWidget(verticalLine(m_signedIn));
    m_signedInRow = row;
    m_body->addWidget(m_signedIn);
    m_login = new SceneEmptyLoginPage(this);
    m_body->addWidget(m_login);

    start(fun, templateBean);
}

FillPage::~FillPage() = default;

void FillPage::install()
{
    for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun})
        HomePanes::install(fun, [](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
            if (auto *page = qobject_cast<FillPage *>(shown)) {
                page->update(args.fun, args.templateBean);
                return page;
            }
            return new FillPage(args.fun, args.templateBean);
        });
}

void FillPage::start(AppFun fun, const std::optional<TemplateBean> &templateBean)
{
    m_fun = fun;
    m_handed = templateBean;
    disconnect(m_updates);
    m_logic = FillLogic::of(fun);
    m_updates = connect(m_logic, &FillLogic::updateUI, this, &FillPage::rebuild);
    delete m_rowsArea;
    m_rowsArea = nullptr;
    m_list = nullptr;
    // The panel's number cells keep the controller they were built with, so each mode gets its own panel.
    delete m_panel;
    m_panel = new PreviewTemplateLeftBar(panelArgs(), m_signedIn);
    m_panel->setFixedWidth(kPanelWidth);
    m_signedInRow->addWidget(m_panel);
    rebuild();
    m_logic->setNewFun(fun, templateBean);
}

void FillPage::update(AppFun fun, const std::optional<TemplateBean> &templateBean)
{
    if (fun != m_fun) {
        start(fun, templateBean);
        return;
    }
    if (!templateBean || sameHandOver(templateBean, m_handed))
        return;
    m_handed = templateBean;
    m_logic->setNewTemplate(*templateBean);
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
    if (m_logic && (m_fun == AppFun::scan_fill || m_fun == AppFun::scan_gun))
        m_logic->onPointer(true);
}

void FillPage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_logic && (m_fun == AppFun::scan_fill || m_fun == AppFun::scan_gun))
        m_logic->onPointer(false);
}

void FillPage::replace(QPointer<QWidget> &slot, QWidget *fresh, int position)
{
    if (slot) {
        // A tap inside the old widget may be what asked for this rebuild; it goes once that returns.
        slot->hide();
        slot->deleteLater();
    }
    slot = fresh;
    if (fresh)
        m_workColumn->insertWidget(position, fresh);
}

PreviewLeftBarArgs FillPage::panelArgs() const
{
    QPointer<FillLogic> logic = m_logic;
    FillState &state = m_logic->state();
    PreviewLeftBarArgs args;
    args.direction = state.printDirection;
    args.mirror = state.printMirror;
    args.copies = &state.copiesController;
    args.onDirectionChange = [logic](int value) { if (logic) logic->onChangeDirection(value); };
    args.onMirrorChange = [logic](int value) { if (logic) logic->onChangeMirror(value); };
    args.onPrinterSettings = [] { PrinterUtil::preferences(); };
    args.onChoosePrinter = [logic] { if (logic) logic->onPrinter(); };
    args.onPrint = [logic] { if (logic) logic->onSend(); };
    args.printerName = AppUtil::cur_device_name();
    args.printerUsable = state.printerReady;
    args.showRedBlack = PreviewUtil::showRedBlack();
    args.canSend = state.canSend;
    args.redBlack = state.printRedBlack;
    args.onRedBlackChange = [logic](bool value) { if (logic) logic->onRedBlack(value); };
    args.pinSend = false;
    return args;
}

void FillPage::rebuild()
{
    if (!m_logic)
        return;
    TemplateNavBarArgs nav;
    nav.title = m_logic->getFunText();
    nav.refresh = true;
    QPointer<FillLogic> logic = m_logic;
    nav.onRefresh = [logic] { if (logic) logic->onRefresh(); };
    m_nav->apply(nav);

    const FillState &state = m_logic->state();
    // Scans are taken only while the pointer is over the pane and no row has the keys.
    if (state.pointerInside && !state.rowFocused) {
        if (!m_listener)
            m_listener = std::make_unique<FillScanListener>([this](const QString &scan) {
                if (m_logic)
                    m_logic->acceptScan(scan, isVisible());
            });
    } else {
        m_listener.reset();
    }

    if (!UserUtil::isLogin()) {
        m_body->setCurrentWidget(m_login);
        return;
    }
    m_body->setCurrentWidget(m_signedIn);
    m_panel->apply(panelArgs());
    rebuildWork();
}

void FillPage::rebuildWork()
{
    const FillState &state = m_logic->state();
    const bool hasTemplate = state.fillTemplate.has_value();
    QPointer<FillLogic> logic = m_logic;
    QWidget *preview = hasTemplate ? static_cast<QWidget *>(new FillCanvasWidget(m_fun))
                                   : new FillEmptyWidget([logic] { if (logic) logic->selectTemplate(); });
    preview->setFixedHeight(int(state.previewHeight));
    replace(m_preview, preview, 0);
    if (!m_drag) {
        m_drag = new DragStrip([logic](double distance) { if (logic) logic->onDragVertical(distance); }, m_work);
        m_workColumn->insertWidget(1, m_drag);
    }
    replace(m_records, state.fillRecords.isEmpty() ? nullptr : new FillRecordWidget(m_fun), 2);
    const int actionsAt = m_records ? 3 : 2;
    replace(m_actions, hasTemplate ? new FillActionWidget(m_fun) : nullptr, actionsAt);
    if (!m_rowsArea) {
        m_rowsArea = new QScrollArea(m_work);
        m_rowsArea->setFrameShape(QFrame::NoFrame);
        m_rowsArea->setWidgetResizable(true);
        m_list = new FillListWidget(m_fun);
        m_rowsArea->setWidget(m_list);
        m_workColumn->addWidget(m_rowsArea, 1);
        // Takes the free height while the rows are hidden.
        m_workColumn->addStretch(0);
    }
    m_rowsArea->setVisible(hasTemplate);
}
