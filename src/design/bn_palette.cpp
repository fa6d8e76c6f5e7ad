/*
 * Both helpers copy the widget's current palette, change one role and set it back, so the colours
 * in the other roles stay.
 */
#include "design/bn_palette.h"

#include <QPalette>
#include <QWidget>

void BNPalette::fill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

void BNPalette::setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}
