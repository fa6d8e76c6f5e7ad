#include "views/home/pdf/right_bar/pdf_slider.h"

#include "app/bean/home_pdf_setting_bean.h"
#include "views/home/pdf/right_bar/pdf_title_tip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kThumbRadius = 8;
constexpr double kRailHeight = 4;

class Track : public QWidget {
public:
    explicit Track(PdfSlider *slider) : QWidget(slider), m_slider(slider)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(PdfSlider::kBoxHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double y = height() / 2.0;
        const QRectF rail(kThumbRadius, y - kRailHeight / 2, width() - 2 * kThumbRadius, kRailHeight);
        painter.setBrush(QColor::fromRgba(PdfSlider::kRail));
        painter.drawRoundedRect(rail, kRailHeight / 2, kRailHeight / 2);
        const double thumb = m_slider->thumbX();
        painter.setBrush(QColor::fromRgba(PdfSlider::kAccent));
        painter.drawRoundedRect(QRectF(rail.left(), rail.top(), thumb - rail.left(), kRailHeight), kRailHeight / 2,
                                kRailHeight / 2);
        painter.drawEllipse(QPointF(thumb, y), kThumbRadius, kThumbRadius);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_slider->dragStart(event->position().x());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_slider->isDragging())
            m_slider->dragMove(event->position().x());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_slider->isDragging())
            m_slider->dragEnd(event->position().x());
    }

private:
    PdfSlider *m_slider;
};

} // namespace

PdfSlider::PdfSlider(const QString &title, HomePdfSliderBean *bean, std::function<void(double)> onChangeEnd,
                     QWidget *parent)
    : QWidget(parent), m_bean(bean), m_onChangeEnd(std::move(onChangeEnd))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PdfTitleTip(title, this));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_track = new Track(this);
    row->addWidget(m_track, 1);
    m_value = new QLabel(this);
    m_value->setFixedSize(kBoxWidth, kBoxHeight);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setStyleSheet(
        QStringLiteral("color: #333333; font-size: 12px; background: #F5F5F6; border: 1px solid #E1E1E1; "
                       "border-radius: 4px;"));
    m_value->setText(valueText(m_bean ? m_bean->value : 0));
    row->addWidget(m_value);
    column->addLayout(row);
}

QString PdfSlider::valueText(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

double PdfSlider::valueAt(double x) const
{
    if (!m_bean)
        return 0;
    const double width = std::max(1.0, m_track->width() - 2 * kThumbRadius);
    const double t = std::clamp((x - kThumbRadius) / width, 0.0, 1.0);
    return m_bean->min + t * (m_bean->max - m_bean->min);
}

double PdfSlider::thumbX() const
{
    const double width = std::max(1.0, m_track->width() - 2 * kThumbRadius);
    const double span = m_bean ? m_bean->max - m_bean->min : 0;
    const double t = span > 0 ? std::clamp((m_bean->value - m_bean->min) / span, 0.0, 1.0) : 0.0;
    return kThumbRadius + t * width;
}

void PdfSlider::dragStart(double x)
{
    m_dragging = true;
    take(valueAt(x));
}

void PdfSlider::dragMove(double x)
{
    take(valueAt(x));
}

void PdfSlider::dragEnd(double x)
{
    m_dragging = false;
    take(valueAt(x));
    if (m_onChangeEnd && m_bean)
        m_onChangeEnd(m_bean->value);
}

void PdfSlider::take(double value)
{
    if (!m_bean)
        return;
    m_bean->value = value;
    m_value->setText(valueText(value));
    m_track->update();
}
