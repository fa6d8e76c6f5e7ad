/*
 * Stacks header, label box and footer, all fed from one FillLogic. The header's text and the
 * footer's zoom figure are read once while they are built, whereas the body reads turn, flip and
 * zoom from the state at every paint. The label itself is a canvas kept off the screen, which the
 * body renders through labelTransform(). Footer taps go back to the logic.
 */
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

FillHeaderWidget::FillHeaderWidget(FillLogic *logic, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 8, kMargin, 8);
    label_ = new QLabel(headerText(*logic), this);
    label_->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    row->addWidget(label_, 1);
}

QString FillHeaderWidget::headerText(const FillLogic &logic)
{
    const std::optional<TemplateBean> &bean = logic.state().fillTemplate;
    // Without a template the line is empty instead of a row of tags with no values.
    if (!bean)
        return {};
    return LocaleTextUtil::text(QStringLiteral("template_tag")) + QStringLiteral(": ") + bean->title + QStringLiteral("    ")
           + LocaleTextUtil::text(QStringLiteral("generic_specification")) + QStringLiteral(": ")
           + UnitUtil::localSizeString(bean->width, bean->height) + QStringLiteral(", ")
           + LocaleTextUtil::text(QStringLiteral("template_column")) + QStringLiteral(": ")
           + QString::number(bean->column_count);
}

FillBodyWidget::FillBodyWidget(FillLogic *logic, QWidget *parent) : QWidget(parent), logic_(logic)
{
    MivoraController *controller = logic_->state().labelController.get();
    // The canvas draws into this box through a transform, so it never shows on its own.
    canvas_ = new LabelVariableCanvas(controller, LabelVariableCanvas::kDefaultBackgroundRadius, {}, this);
    canvas_->setAttribute(Qt::WA_DontShowOnScreen);
    // With the attribute set, this makes the canvas count as visible for Qt without putting it on
    // the screen.
    canvas_->show();
    // The box paints the label itself, so it has to be repainted when the controller changes.
    // Without a controller there is nothing to follow.
    if (controller)
        connect(controller, &InfiniteCanvasController::changed, this, qOverload<>(&QWidget::update));
}

void FillBodyWidget::placeCanvas()
{
    // An odd direction is a quarter turn to one side or the other, so the canvas takes the box's
    // size with width and height swapped. In a box of 400 by 200 it becomes 200 by 400 and fills
    // the box again once turned.
    const bool turned = logic_ && logic_->state().printDirection % 2 == 1;
    const QSize box = size();
    canvas_->resize(turned ? box.transposed() : box);
}

void FillBodyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

QTransform FillBodyWidget::labelTransform() const
{
    if (!logic_)
        return {};
    const FillState &state = logic_->state();
    QTransform transform;
    // Each QTransform call acts before those already made, so a point passes these steps from the
    // last to the first: canvas centre to the origin, turn, flip, zoom, then to the box's centre.
    // With a 400 by 200 box, direction 1, zoom 1 and no flip, the canvas corner (0, 0) goes to
    // (-100, -200), turns to (200, -100) and ends at (400, 0), the top right. Changing the order
    // would move the label off centre.
    transform.translate(width() / 2.0, height() / 2.0);
    transform.scale(state.previewScale, state.previewScale);
    // The flip acts after the turn, so 1 swaps left and right and 2 swaps top and bottom as seen
    // in the box, whatever the direction. Other values do not flip.
    if (state.printMirror == 1)
        transform.scale(-1, 1);
    else if (state.printMirror == 2)
        transform.scale(1, -1);
    if (state.printDirection != 0)
        transform.rotate(90.0 * state.printDirection);
    transform.translate(-canvas_->width() / 2.0, -canvas_->height() / 2.0);
    return transform;
}

void FillBodyWidget::paintEvent(QPaintEvent *)
{
    // The direction may have changed without a resize, so the canvas size is settled again before
    // labelTransform() reads it.
    placeCanvas();
    QPainter painter(this);
    // Set before the transform, so it is in box coordinates and a zoomed label stays within the
    // box.
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(labelTransform());
    // Without the DrawWindowBackground flag the canvas's window background is left out.
    canvas_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

FillFooterWidget::FillFooterWidget(FillLogic *logic, QWidget *parent) : QWidget(parent)
{
    // Shared by all five callbacks, so a tap does nothing once the logic is gone.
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

FillCanvasWidget::FillCanvasWidget(FillLogic *logic, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new FillHeaderWidget(logic, this);
    column->addWidget(header_);
    column->addWidget(divider(this));
    body_ = new FillBodyWidget(logic, this);
    // Only the body stretches; header and footer keep their own height.
    column->addWidget(body_, 1);
    column->addWidget(new FillFooterWidget(logic, this));
}
