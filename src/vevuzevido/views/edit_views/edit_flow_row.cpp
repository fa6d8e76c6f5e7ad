#include "vevuzevido/views/edit_views/edit_flow_row.h"

#include <QResizeEvent>
#include <QtMath>

EditFlowRow::EditFlowRow(int spacing, QWidget *parent) : QWidget(parent)
{
    auto *line = new QBoxLayout(QBoxLayout::LeftToRight, this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
}

int EditFlowRow::oneLineWidth() const
{
    int fixed = 0;
    int parts = 0;
    // Parts that share the room by stretch get it in their ratio: each must get its own width.
    qreal perStretch = 0;
    int stretches = 0;
    for (int i = 0; i < line()->count(); ++i) {
        // A part hidden on purpose takes no room; one just added is still waiting to be shown and will (its
        // layout item tells no size until then).
        QWidget *part = line()->itemAt(i)->widget();
        if (!part || (part->isHidden() && part->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            continue; // a stretch, or a part put away
        const int width = part->sizeHint().expandedTo(part->minimumSize()).boundedTo(part->maximumSize()).width();
        if (const int stretch = line()->stretch(i); stretch > 0) {
            perStretch = std::max(perStretch, qreal(width) / stretch);
            stretches += stretch;
        } else {
            fixed += width;
        }
        ++parts;
    }
    return fixed + qCeil(perStretch * stretches) + std::max(0, parts - 1) * line()->spacing();
}

QSize EditFlowRow::minimumSizeHint() const
{
    return {QWidget::minimumSizeHint().width(), sizeHint().height()};
}

void EditFlowRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void EditFlowRow::arrange()
{
    if (width() <= 0)
        return;
    const auto direction = oneLineWidth() > width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (line()->direction() == direction)
        return;
    line()->setDirection(direction);
    updateGeometry(); // the row above is laid out again for the new height
}
