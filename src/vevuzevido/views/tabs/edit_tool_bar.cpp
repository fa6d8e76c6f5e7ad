#include "vevuzevido/views/tabs/edit_tool_bar.h"

#include "vevuzevido/views/tabs/tab_bar_kit.h"

#include <QPainter>

EditToolBar::EditToolBar(QWidget *parent) : LabelComponent(parent) {}

void EditToolBar::bBuild(const MivoraTheme &, MivoraController &) {}

void EditToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::BottomEdge);
}
