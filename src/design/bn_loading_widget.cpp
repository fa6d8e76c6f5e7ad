#include "design/bn_loading_widget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace loading_detail {

constexpr QRgb kBoxColor = 0xA6000000; // black at 65 %
constexpr qreal kRadius = 16;
constexpr int kPadding = 15;
constexpr int kMinSide = 110;
constexpr int kIndicatorAlone = 50;
constexpr int kIndicatorWithText = 40;
constexpr int kStroke = 3;
constexpr int kTextGap = 15;
constexpr int kTextSize = 15;

// A white spinning arc.
class Spinner : public QWidget {
public:
    Spinner(int side, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(side, side);
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(360.0);
        m_animation->setDuration(1000);
        m_animation->setLoopCount(-1);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_angle = value.toDouble();
            update();
        });
        m_animation->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, kStroke, Qt::SolidLine, Qt::SquareCap));
        const qreal inset = kStroke / 2.0;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.drawArc(box, int(-m_angle * 16), 270 * 16);
    }

private:
    QVariantAnimation *m_animation;
    qreal m_angle = 0;
};

} // namespace loading_detail

BNLoadingWidget::BNLoadingWidget(const QString &message, QWidget *parent) : QWidget(parent)
{
    using namespace loading_detail;
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(kMinSide, kMinSide);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kTextGap);
    layout->addStretch();
    m_indicatorSize = message.isEmpty() ? kIndicatorAlone : kIndicatorWithText;
    m_indicator = new Spinner(m_indicatorSize, this);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    if (!message.isEmpty()) {
        m_label = new QLabel(message, this);
        QFont font = m_label->font();
        font.setPixelSize(kTextSize);
        m_label->setFont(font);
        m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_label->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_label, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

void BNLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(loading_detail::kBoxColor));
    painter.drawRoundedRect(rect(), loading_detail::kRadius, loading_detail::kRadius);
}
