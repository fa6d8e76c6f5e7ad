/*
 * Hides the widget first, since deleteLater() waits for the event loop.
 */
#include "design/bn_retire.h"

#include <QWidget>

void BNRetire::later(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
