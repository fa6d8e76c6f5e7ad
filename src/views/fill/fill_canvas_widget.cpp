#include "views/fill/fill_canvas_widget.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "canvas/infinite_canvas_controller.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/label_variable_canvas.h"
#include "views/fill/fill_content_controls.h"
#include "views/fill/fill_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 12;

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    return line;
}

} // namespace

FillHeaderWidget::FillHeaderWidget(AppFun tag, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 8, kMargin, 8);
    m_label = new QLabel(headerText(*FillLogic::of(tag)), this);
    m_label->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    row->addWidget(m_label, 1);
}

QString FillHeaderWidget::headerText(const FillLogic &logic)
{
    const std::optional<TemplateBean> &bean = logic.state().fillTemplate;
    if (!bean)
        return {};
    return LocaleTextUtil::text(QStringLiteral("template_tag")) + QStringLiteral(": ") + bean->title + QStringLiteral("    ")
           + LocaleTextUtil::text(QStringLiteral("generic_specification")) + QStringLiteral(": ")
           + UnitUtil::localSizeString(bean->width, bean->height) + QStringLiteral(", ") + QString::number(bean->column_count)
           + QLatin1Char(' ') + LocaleTextUtil::text(QStringLiteral("hint_template_custom_column1"));
}

FillBodyWidget::FillBodyWidget(AppFun tag, QWidget *parent) : QWidget(parent), m_logic(FillLogic::of(tag))
{
    MivoraController *controller = m_logic->state().labelController.get();
    // The canvas draws into this box through a transform, so it never shows on its own.
    m_canvas = new LabelVariableCanvas(controller, LabelVariableCanvas::kDefaultBackgroundRadius, {}, this);
    m_canvas->setAttribute(Qt::WA_DontShowOnScreen);
    m_canvas->show();
    if (controller)
        connect(controller, &InfiniteCanvasController::changed, this, qOverload<>(&QWidget::update));
}

void FillBodyWidget::placeCanvas()
{
    const bool turned = m_logic && m_logic->state().printDirection % 2 == 1;
    const QSize box = size();
    m_canvas->resize(turned ? box.transposed() : box);
}

void FillBodyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

QTransform FillBodyWidget::labelTransform() const
{
    if (!m_logic)
        return {};
    const FillState &state = m_logic->state();
    QTransform transform;
    transform.translate(width() / 2.0, height() / 2.0);
    transform.scale(state.previewScale, state.previewScale);
    if (state.printMirror == 1)
        transform.scale(-1, 1);
    else if (state.printMirror == 2)
        transform.scale(1, -1);
    if (state.printDirection != 0)
        transform.rotate(90.0 * state.printDirection);
    transform.translate(-m_canvas->width() / 2.0, -m_canvas->height() / 2.0);
    return transform;
}

void FillBodyWidget::paintEvent(QPaintEvent *)
{
    placeCanvas();
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(labelTransform());
    m_canvas->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

FillFooterWidget::FillFooterWidget(AppFun tag, QWidget *parent) : QWidget(parent)
{
    FillLogic *logic = FillLogic::of(tag);
    QPointer<FillLogic> guard(logic);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 8, kMargin, 8);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new FillContentButton(LocaleTextUtil::text(QStringLiteral("hint_template_change")),
                                         QStringLiteral("ic_template_change.png"), [guard] {
                                             if (guard)
                                                 guard->changeTemplate();
                                         }));
    row->addWidget(new FillContentButton(LocaleTextUtil::text(QStringLiteral("hint_template_edit")),
                                         QStringLiteral("ic_template_edit.png"), [guard] {
                                             if (guard)
                                                 guard->editTemplate();
                                         }));
    row->addWidget(new FillContentScaleBar(
        logic->state().previewScale, [guard] { if (guard) guard->onImageBig(); },
        [guard] { if (guard) guard->onImageSmall(); }, [guard] { if (guard) guard->onImageFit(); }));
}

FillCanvasWidget::FillCanvasWidget(AppFun tag, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new FillHeaderWidget(tag, this);
    column->addWidget(m_header);
    column->addWidget(divider(this));
    m_body = new FillBodyWidget(tag, this);
    column->addWidget(m_body, 1);
    column->addWidget(new FillFooterWidget(tag, this));
}
