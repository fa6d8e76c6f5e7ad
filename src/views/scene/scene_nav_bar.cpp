/*
 * Lays out the tools over a list in one row and paints the bar's background and bottom line. The
 * bar holds no list state: taps and searches go out through the callbacks in its arguments, and a
 * changed grid flag comes back in through setGrid(). The optional clear button and the
 * customer-service button are made by the same helper.
 */
#include "views/scene/scene_nav_bar.h"

#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_nav_switch.h"
#include "views/scene/scene_style.h"

#include "design/bn_click.h"
#include "design/bn_palette.h"
#include "design/rotation_animation_tap.h"
#include "views/dialog/dialog_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SceneNavBar::SceneNavBar(SceneNavBarArgs args, QWidget *parent) : QWidget(parent), args_(std::move(args))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the line painted in the last pixel row, y = 57
    // at a height of 58.
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(12);
    input_ = new SceneNavInput(args_.textFocusNode, args_.textController, args_.onSearch, this);
    row->addWidget(input_, 1);
    // Without showClear the pointer stays null, so a user of clearButton() must check it.
    if (args_.showClear) {
        clear_ = menu(QStringLiteral("nav_clear.png"), args_.onClear, QStringLiteral("generic_clean"));
        row->addWidget(clear_);
    }
    refresh_ = new RotationAnimationTap(scene_style::picture(QStringLiteral("nav/nav_refresh.png"), kIcon),
                                         QSize(kIcon, kIcon), args_.onRefresh);
    refresh_->setFixedSize(kBox, kBox);
    scene_style::attachTooltip(refresh_, QStringLiteral("generic_refresh"));
    row->addWidget(refresh_);
    switch_ = new SceneNavSwitch(args_.isGrid, args_.onSwitch);
    row->addWidget(switch_);
    service_ = menu(QStringLiteral("nav_call.png"), [] { showCustomerServiceDialog(); },
                     QStringLiteral("mine_customer_service"));
    row->addWidget(service_);
}

QVBoxLayout *SceneNavBar::listPage(QWidget *page, SceneNavBar *bar)
{
    BNPalette::fill(page, Qt::white);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar is added first so that whatever the caller appends to the returned column lands
    // below it.
    column->addWidget(bar);
    return column;
}

BNClick *SceneNavBar::menu(const QString &pictureName, std::function<void()> onTap, const QString &tooltipKey)
{
    auto *icon = new QLabel;
    icon->setPixmap(scene_style::picture(QStringLiteral("nav/") + pictureName, kIcon));
    icon->setAlignment(Qt::AlignCenter);
    BNClickOptions options;
    options.borderRadius = 6;
    auto *click = new BNClick(icon, std::move(onTap), options);
    click->setFixedSize(kBox, kBox);
    scene_style::attachTooltip(click, tooltipKey);
    return click;
}

void SceneNavBar::setGrid(bool isGrid)
{
    // The switch ignores a flag it already shows, so repeated calls cost nothing.
    switch_->setGrid(isGrid);
}

void SceneNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(scene_style::kLine));
}
