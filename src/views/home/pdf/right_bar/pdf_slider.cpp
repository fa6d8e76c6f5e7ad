/*
 * Joins a rail with a movable thumb to one slider record. Each drag step turns a track position
 * into a value and passes it to take(), which writes the record, refreshes the number box and asks
 * the track to repaint. Painting goes the other way and works out the thumb's place from the
 * record, so the widget holds no second copy of the value. The caller's callback runs at the end
 * of a drag only.
 */
#include "views/home/pdf/right_bar/pdf_slider.h"

#include "app/bean/home_pdf_setting_bean.h"
#include "design/bn_slider_track.h"
#include "views/home/pdf/right_bar/pdf_title_tip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kRailHeight = 4;

class Track : public BNSliderTrack {
public:
    explicit Track(PdfSlider *slider) : BNSliderTrack(slider, slider), slider_(slider)
    {
        setFixedHeight(PdfSlider::kBoxHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double y = height() / 2.0;
        // The rail is inset by the thumb's radius at both ends, so the thumb stays whole inside
        // the widget at the lowest and highest value.
        const QRectF rail(kThumbRadius, y - kRailHeight / 2, width() - 2 * kThumbRadius, kRailHeight);
        painter.setBrush(QColor::fromRgba(PdfSlider::kRail));
        painter.drawRoundedRect(rail, kRailHeight / 2, kRailHeight / 2);
        const double thumb = slider_->thumbX();
        painter.setBrush(QColor::fromRgba(PdfSlider::kAccent));
        painter.drawRoundedRect(QRectF(rail.left(), rail.top(), thumb - rail.left(), kRailHeight), kRailHeight / 2,
                                kRailHeight / 2);
        painter.drawEllipse(QPointF(thumb, y), kThumbRadius, kThumbRadius);
    }

private:
    PdfSlider *slider_;
};

} // namespace

PdfSlider::PdfSlider(const QString &title, HomePdfSliderBean *bean, std::function<void(double)> onChangeEnd,
                     QWidget *parent)
    : QWidget(parent), bean_(bean), onChangeEnd_(std::move(onChangeEnd))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PdfTitleTip(title, this));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    track_ = new Track(this);
    row->addWidget(track_, 1);
    value_ = new QLabel(this);
    value_->setFixedSize(kBoxWidth, kBoxHeight);
    value_->setAlignment(Qt::AlignCenter);
    value_->setStyleSheet(
        QStringLiteral("color: #333333; font-size: 12px; background: #F5F5F6; border: 1px solid #E1E1E1; "
                       "border-radius: 4px;"));
    value_->setText(valueText(bean_ ? bean_->value : 0));
    row->addWidget(value_);
    column->addLayout(row);
}

QString PdfSlider::valueText(double value)
{
    // Cuts the fraction instead of rounding: 49.9 reads 49. The record keeps the full value.
    return QString::number(qint64(std::trunc(value)));
}

double PdfSlider::valueAt(double x) const
{
    return bean_ ? track_->valueAt(x, bean_->min, bean_->max) : 0;
}

double PdfSlider::thumbX() const
{
    // Without a record the thumb rests at the rail's left end.
    return bean_ ? track_->thumbX(bean_->value, bean_->min, bean_->max) : BNSliderTrack::kThumbRadius;
}

void PdfSlider::dragStart(double x)
{
    dragging_ = true;
    take(valueAt(x));
}

void PdfSlider::dragMove(double x)
{
    take(valueAt(x));
}

void PdfSlider::dragEnd(double x)
{
    // Cleared before the callback runs, so code called from there already sees isDragging() as
    // false.
    dragging_ = false;
    take(valueAt(x));
    if (onChangeEnd_ && bean_)
        onChangeEnd_(bean_->value);
}

void PdfSlider::take(double value)
{
    if (!bean_)
        return;
    bean_->value = value;
    value_->setText(valueText(value));
    track_->update();
}
