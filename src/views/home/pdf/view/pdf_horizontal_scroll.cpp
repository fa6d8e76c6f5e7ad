/*
 * Scrolls a single row sideways behind hidden scroll bars and keeps an outside controller in step
 * with it. The horizontal scroll bar holds the real position: wheel turns, steps and the
 * controller's animated requests all end in its setValue, and its valueChanged signal writes the
 * result back to the controller.
 */
#include "views/home/pdf/view/pdf_horizontal_scroll.h"

#include "views/home/pdf/page/pdf_scroll_controller.h"

#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

PdfHorizontalScroll::PdfHorizontalScroll(PdfScrollController *controller, QWidget *parent)
    : QScrollArea(parent), controller_(controller), animation_(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { horizontalScrollBar()->setValue(value.toInt()); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (controller_)
            controller_->setOffset(value);
    });
    // A row built again starts where the last one was left.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) {
        // A running animation is left alone, since writing the stored offset here would pull the
        // bar off its course.
        if (controller_ && animation_->state() != QAbstractAnimation::Running)
            horizontalScrollBar()->setValue(int(controller_->offset()));
    });
    if (controller_)
        connect(controller_, &PdfScrollController::animateRequested, this,
                [this](double offset, int durationMs, QEasingCurve::Type curve) {
                    animation_->setEasingCurve(curve);
                    animateTo(offset, durationMs);
                });
}

void PdfHorizontalScroll::setRow(QWidget *row)
{
    setWidget(row);
    row->setAutoFillBackground(false);
}

int PdfHorizontalScroll::offset() const
{
    return horizontalScrollBar()->value();
}

int PdfHorizontalScroll::maxOffset() const
{
    return horizontalScrollBar()->maximum();
}

void PdfHorizontalScroll::scrollBy(int delta, int durationMs)
{
    // A step taken during an animation counts from that animation's target, not from the point
    // reached: two quick steps of 82 from 0 aim at 164.
    const int from = animation_->state() == QAbstractAnimation::Running ? animation_->endValue().toInt() : offset();
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    animateTo(std::clamp(from + delta, 0, maxOffset()), durationMs);
}

void PdfHorizontalScroll::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    // Without a pixel delta the angle is used as if it were pixels: an upward turn of 120 moves
    // the row's position back by 120.
    const int delta = pixels.isNull() ? event->angleDelta().y() : pixels.y();
    // A running animation would overwrite the wheel's position at its next tick, so it ends first.
    animation_->stop();
    horizontalScrollBar()->setValue(std::clamp(offset() - delta, 0, maxOffset()));
    event->accept();
}

void PdfHorizontalScroll::animateTo(double offset, int durationMs)
{
    animation_->stop();
    if (durationMs <= 0) {
        horizontalScrollBar()->setValue(int(offset));
        return;
    }
    animation_->setDuration(durationMs);
    animation_->setStartValue(this->offset());
    animation_->setEndValue(int(offset));
    animation_->start();
}
