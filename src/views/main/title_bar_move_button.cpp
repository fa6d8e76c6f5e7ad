#include "views/main/title_bar_move_button.h"

#include <QMouseEvent>
#include <QPalette>
#include <QWindow>

TitleBarMoveButton::TitleBarMoveButton(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor::fromRgba(kColor));
    setPalette(look);
}

void TitleBarMoveButton::startMove()
{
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
