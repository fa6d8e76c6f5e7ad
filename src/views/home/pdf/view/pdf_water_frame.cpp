/*
 * Shows a picture mark that can be dragged, resized and removed, and keeps its geometry in a state
 * object owned elsewhere. Mouse input changes that state in unscaled units, then place() turns it
 * back into widget geometry through the current factor. The frame handles moves itself, while an
 * event filter on the two corner handles deals with resizing and removal. The state has to outlive
 * the frame, which holds only a pointer to it.
 */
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
    explicit WaterImage(const QImage *mark, QWidget *parent) : QWidget(parent), mark_(mark)
    {
        // Drags on the picture move the frame.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (mark_->isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretched to the whole widget, so the proportions on screen are those place() gives it.
        painter.drawImage(rect(), *mark_);
    }

private:
    const QImage *mark_;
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
    // Dividing by the factor turns screen pixels into unscaled ones: a drag of 30 at factor 1.5
    // moves the mark by 20.
    waterLeft += dx / factor;
    waterTop += dy / factor;
}

void PdfWaterState::resize(double dx, double dy, double factor)
{
    double dw = 0;
    double dh = 0;
    // The ratio is width over height. At ratio 2 a drag of 20 to the right adds 20 to the width
    // and 10 to the height; at ratio 0.5 a drag of 20 down adds 20 to the height and 10 to the
    // width.
    if (waterRatio > 1) {
        dw = dx;
        dh = dx / waterRatio;
    } else {
        dh = dy;
        dw = dy * waterRatio;
    }
    // The lower bound keeps a long inward drag from bringing a side to zero or below.
    waterWidth = std::max(kMinSide, waterWidth + dw / factor);
    waterHeight = std::max(kMinSide, waterHeight + dh / factor);
}

PdfWaterFrame::PdfWaterFrame(PdfWaterState *state, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), state_(state), onRemove_(std::move(onRemove))
{
    // The picture widget points at mark_ itself, so apply() only has to assign the new image and
    // repaint.
    image_ = new WaterImage(&mark_, this);
    remove_ = handle(QStringLiteral("pdf_water_remove.png"), this);
    scale_ = handle(QStringLiteral("pdf_water_scale.png"), this);
    scale_->setCursor(Qt::SizeFDiagCursor);
    remove_->installEventFilter(this);
    scale_->installEventFilter(this);
}

void PdfWaterFrame::apply(const QImage &mark, double factor, bool editing)
{
    mark_ = mark;
    // The factor is a divisor during drags, so zero, negative and non-finite values are replaced
    // by 1.
    factor_ = factor > 0 && std::isfinite(factor) ? factor : 1;
    editing_ = editing;
    remove_->setVisible(editing);
    scale_->setVisible(editing);
    setCursor(editing ? Qt::SizeAllCursor : Qt::ArrowCursor);
    place();
    image_->update();
    update();
}

void PdfWaterFrame::place()
{
    const double width = state_->waterWidth * factor_;
    const double height = state_->waterHeight * factor_;
    const int inset = kMargin + kBorder;
    // Only the margin is taken off, so the border's outer edge lies on the stored position. At
    // factor 1, left 50 and width 100, the widget starts at 40 and is 124 wide, and the picture
    // begins at 52.
    setGeometry(qRound(state_->waterLeft * factor_ - kMargin), qRound(state_->waterTop * factor_ - kMargin),
                qRound(width) + 2 * inset, qRound(height) + 2 * inset);
    image_->setGeometry(inset, inset, qRound(width), qRound(height));
    remove_->move(0, 0);
    scale_->move(this->width() - kHandle, this->height() - kHandle);
    remove_->raise();
    scale_->raise();
}

void PdfWaterFrame::paintEvent(QPaintEvent *)
{
    if (!editing_)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgba(kAccent), kBorder));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line; half its width inwards makes the border fill exactly the band
    // between margin and picture.
    const double half = kBorder / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(kMargin + half, kMargin + half, -kMargin - half, -kMargin - half));
}

void PdfWaterFrame::mousePressEvent(QMouseEvent *event)
{
    if (!editing_ || event->button() != Qt::LeftButton)
        return;
    drag_ = Drag::move;
    // Global coordinates are needed because the frame moves under the pointer, which would distort
    // positions relative to it.
    last_ = event->globalPosition();
}

void PdfWaterFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_ == Drag::none)
        return;
    const QPointF delta = event->globalPosition() - last_;
    // Each move is measured from the previous one, because the state adds up the steps.
    last_ = event->globalPosition();
    if (drag_ == Drag::move)
        state_->move(delta.x(), delta.y(), factor_);
    else
        state_->resize(delta.x(), delta.y(), factor_);
    place();
}

void PdfWaterFrame::mouseReleaseEvent(QMouseEvent *)
{
    drag_ = Drag::none;
}

bool PdfWaterFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!editing_)
        return false;
    if (watched == scale_) {
        // Every kind of event reaches the filter: cast only once the kind is known to be a mouse event.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            drag_ = Drag::resize;
            last_ = static_cast<QMouseEvent *>(event)->globalPosition();
            // Consumed, so that the press does not travel on to the frame and start a move instead
            // of a resize.
            return true;
        case QEvent::MouseMove:
            // Without a press before it drag_ is none, and the shared handler returns at once.
            mouseMoveEvent(static_cast<QMouseEvent *>(event));
            return true;
        case QEvent::MouseButtonRelease:
            drag_ = Drag::none;
            return true;
        default:
            return false;
        }
    }
    if (watched == remove_ && event->type() == QEvent::MouseButtonRelease) {
        if (onRemove_)
            onRemove_();
        return true;
    }
    return false;
}
