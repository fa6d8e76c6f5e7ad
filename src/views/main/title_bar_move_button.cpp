/*
 * Hands a left press to the window system as a move and maximises on a left double click. Both
 * handlers accept the event whatever the button, so it does not travel on to the parent.
 */
#include "views/main/title_bar_move_button.h"

#include "design/bn_palette.h"

#include <QMouseEvent>
#include <QPalette>
#include <QWindow>

TitleBarMoveButton::TitleBarMoveButton(QWidget *parent) : QWidget(parent)
{
    BNPalette::fill(this, QColor::fromRgba(kColor));
}

void TitleBarMoveButton::startMove()
{
    // No native handle exists until the top-level window has been created.
    if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

void TitleBarMoveButton::maximize()
{
    if (!window()->isMaximized())
        window()->showMaximized();
}

void TitleBarMoveButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        startMove();
    event->accept();
}

void TitleBarMoveButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        maximize();
    event->accept();
}
