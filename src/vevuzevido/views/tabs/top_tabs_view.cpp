#include "vevuzevido/views/tabs/top_tabs_view.h"

#include "vevuzevido/views/tabs/tab_bar_kit.h"

#include <QPainter>

TopTabsView::TopTabsView(QWidget *parent) : LabelComponent(parent) {}

void TopTabsView::bBuild(const MivoraTheme &, MivoraController &) {}

void TopTabsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::BottomEdge);
}
