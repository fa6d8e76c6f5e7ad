#include "views/fill/strip_arrow.h"

#include "views/main/app_images.h"

StripArrow::StripArrow(QString normal, QString hovered, std::function<void()> onTap, QWidget *parent)
    : QLabel(parent), m_normal(std::move(normal)), m_hovered(std::move(hovered)), m_onTap(std::move(onTap))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setPixmap(AppImages::pixmap(m_normal, kSide));
}

void StripArrow::enterEvent(QEnterEvent *)
{
    setPixmap(AppImages::pixmap(m_hovered, kSide));
}

void StripArrow::leaveEvent(QEvent *)
{
    setPixmap(AppImages::pixmap(m_normal, kSide));
}

void StripArrow::mouseReleaseEvent(QMouseEvent *)
{
    if (m_onTap)
        m_onTap();
}
