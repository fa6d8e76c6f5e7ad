#include "views/home/pdf/view/pdf_horizontal_scroll.h"

#include "views/home/pdf/page/pdf_scroll_controller.h"

#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

PdfHorizontalScroll::PdfHorizontalScroll(PdfScrollController *controller, QWidget *parent)
    : QScrollArea(parent), m_controller(controller), m_animation(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { horizontalScrollBar()->setValue(value.toInt()); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_controller)
            m_controller->setOffset(value);
    });
    // A row built again starts where the last one was left.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) {
        if (m_controller && m_animation->state() != QAbstractAnimation::Running)
            horizontalScrollBar()->setValue(int(m_controller->offset()));
    });
    if (m_controller)
        connect(m_controller, &PdfScrollController::animateRequested, this,
                [this](double offset, int durationMs, QEasingCurve::Type curve) {
                    m_animation->setEasingCurve(curve);
                    animateTo(offset, durationMs);
                });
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
    const int from = m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toInt() : offset();
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    animateTo(std::clamp(from + delta, 0, maxOffset()), durationMs);
}

void PdfHorizontalScroll::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const int delta = pixels.isNull() ? event->angleDelta().y() : pixels.y();
    m_animation->stop();
    horizontalScrollBar()->setValue(std::clamp(offset() - delta, 0, maxOffset()));
    event->accept();
}

void PdfHorizontalScroll::animateTo(double offset, int durationMs)
{
    m_animation->stop();
    if (durationMs <= 0) {
        horizontalScrollBar()->setValue(int(offset));
        return;
    }
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(this->offset());
    m_animation->setEndValue(int(offset));
    m_animation->start();
}
