/*
 * Lays out a fixed-height row: the title on the left, then refresh, the grid switch and the search
 * input at the right edge. User actions leave through the callbacks handed to those child widgets.
 * The bar stores no grid flag of its own; setGrid() passes it straight to the switch.
 */
#include "views/template/open/template_open_nav_bar.h"

#include "design/bn_click.h"
#include "views/scene/scene_nav_bar.h"
#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_nav_switch.h"
#include "views/scene/scene_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TemplateOpenNavBar::TemplateOpenNavBar(const QString &title, bool isGrid, SceneFocusNode *focusNode,
                                       BNTextController *controller, std::function<void()> onRefresh,
                                       std::function<void(bool isGrid)> onSwitch,
                                       std::function<void(const QString &text)> onSearch, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the line that paintEvent draws, which leaves
    // them 51 of the 52 pixels.
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(0);
    auto *heading = new QLabel(title);
    heading->setFont(BNTextStyle{QColor::fromRgba(scene_style::kTextDark), 14, 400, std::nullopt}.font());
    row->addWidget(heading);
    row->addStretch(1);
    refresh_ = SceneNavBar::menu(QStringLiteral("nav_refresh.png"), std::move(onRefresh), QStringLiteral("generic_refresh"));
    row->addWidget(refresh_);
    row->addSpacing(20);
    switch_ = new SceneNavSwitch(isGrid, std::move(onSwitch));
    row->addWidget(switch_);
    row->addSpacing(20);
    input_ = new SceneNavInput(focusNode, controller, std::move(onSearch));
    input_->setFixedWidth(kInputWidth);
    row->addWidget(input_);
}

void TemplateOpenNavBar::setGrid(bool isGrid)
{
    switch_->setGrid(isGrid);
}

void TemplateOpenNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pixel rows count from 0, so at a height of 52 the line fills row 51.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(scene_style::kLine));
}
