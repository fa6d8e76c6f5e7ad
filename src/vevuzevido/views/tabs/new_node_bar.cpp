#include "vevuzevido/views/tabs/new_node_bar.h"

#include "vevuzevido/views/tabs/tab_bar_kit.h"

#include <QPainter>

NewNodeBar::NewNodeBar(QWidget *parent) : LabelComponent(parent) {}

void NewNodeBar::bBuild(const MivoraTheme &, MivoraController &) {}

void NewNodeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::RightEdge);
}
