#include "views/home/pdf/view/pdf_water_frame.h"

#include "views/main/app_images.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The mark's picture at the size the frame gives it.
class WaterImage : public QWidget {
public:
    explicit WaterImage(const QImage *mark, QWidget *parent) : QWidget(parent), m_mark(mark)
    {
        // Drags on the picture move the frame.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_mark->isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), *m_mark);
    }

private:
    const QImage *m_mark;
};

QLabel *handle(const QString &picture, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(PdfWaterFrame::kHandle, PdfWaterFrame::kHandle);
    label->setPixmap(AppImages::pixmap(picture, PdfWaterFrame::kHandle));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

void PdfWaterState::move(double dx, double dy, double factor)
{
    waterLeft += dx / factor;
    waterTop += dy / factor;
}

void PdfWaterState::resize(double dx, double dy, double factor)
{
    double dw = 0;
    double dh = 0;
    if (waterRatio > 1) {
        dw = dx;
        dh = dx / waterRatio;
    } else {
        dh = dy;
        dw = dy * waterRatio;
    }
    waterWidth = std::max(kMinSide, waterWidth + dw / factor);
    waterHeight = std::max(kMinSide, waterHeight + dh / factor);
}

PdfWaterFrame::PdfWaterFrame(PdfWaterState *state, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_state(state), m_onRemove(std::move(onRemove))
{
    m_image = new WaterImage(&m_mark, this);
    m_remove = handle(QStringLiteral("pdf_water_remove.png"), this);
    m_scale = handle(QStringLiteral("pdf_water_scale.png"), this);
    m_scale->setCursor(Qt::SizeFDiagCursor);
    m_remove->installEventFilter(this);
    m_scale->installEventFilter(this);
}

void PdfWaterFrame::apply(const QImage &mark, double factor, bool editing)
{
    m_mark = mark;
    m_factor = factor > 0 && std::isfinite(factor) ? factor : 1;
    m_editing = editing;
    m_remove->setVisible(editing);
    m_scale->setVisible(editing);
    setCursor(editing ? Qt::SizeAllCursor : Qt::ArrowCursor);
    place();
    m_image->update();
    update();
}

void PdfWaterFrame::place()
{
    const double width = m_state->waterWidth * m_factor;
    const double height = m_state->waterHeight * m_factor;
    const int inset = kMargin + kBorder;
    setGeometry(qRound(m_state->waterLeft * m_factor - kMargin), qRound(m_state->waterTop * m_factor - kMargin),
                qRound(width) + 2 * inset, qRound(height) + 2 * inset);
    m_image->setGeometry(inset, inset, qRound(width), qRound(height));
    m_remove->move(0, 0);
    m_scale->move(this->width() - kHandle, this->height() - kHandle);
    m_remove->raise();
    m_scale->raise();
}

void PdfWaterFrame::paintEvent(QPaintEvent *)
{
    if (!m_editing)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgba(kAccent), kBorder));
    painter.setBrush(Qt::NoBrush);
    const double half = kBorder / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(kMargin + half, kMargin + half, -kMargin - half, -kMargin - half));
}

void PdfWaterFrame::mousePressEvent(QMouseEvent *event)
{
    if (!m_editing || event->button() != Qt::LeftButton)
        return;
    m_drag = Drag::move;
    m_last = event->globalPosition();
}

void PdfWaterFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::none)
        return;
    const QPointF delta = event->globalPosition() - m_last;
    m_last = event->globalPosition();
    if (m_drag == Drag::move)
        m_state->move(delta.x(), delta.y(), m_factor);
    else
        m_state->resize(delta.x(), delta.y(), m_factor);
    place();
}

void PdfWaterFrame::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::none;
}

bool PdfWaterFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_editing)
        return false;
    if (watched == m_scale) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_drag = Drag::resize;
            m_last = mouse->globalPosition();
            return true;
        case QEvent::MouseMove:
            mouseMoveEvent(mouse);
            return true;
        case QEvent::MouseButtonRelease:
            m_drag = Drag::none;
            return true;
        default:
            return false;
        }
    }
    if (watched == m_remove && event->type() == QEvent::MouseButtonRelease) {
        if (m_onRemove)
            m_onRemove();
        return true;
    }
    return false;
}
