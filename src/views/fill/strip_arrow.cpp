/*
 * Shows one of two pictures as the pointer enters and leaves, and runs the given callback on mouse
 * release.
 */
#include "views/fill/strip_arrow.h"

#include "views/main/app_images.h"

StripArrow::StripArrow(QString normal, QString hovered, std::function<void()> onTap, QWidget *parent)
    : QLabel(parent), normal_(std::move(normal)), hovered_(std::move(hovered)), onTap_(std::move(onTap))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setPixmap(AppImages::pixmap(normal_, kSide));
}

void StripArrow::enterEvent(QEnterEvent *)
{
    setPixmap(AppImages::pixmap(hovered_, kSide));
}

void StripArrow::leaveEvent(QEvent *)
{
    setPixmap(AppImages::pixmap(normal_, kSide));
}

void StripArrow::mouseReleaseEvent(QMouseEvent *)
{
    // Calling an empty std::function throws, so an arrow built without a callback ignores the tap.
    if (onTap_)
        onTap_();
}
