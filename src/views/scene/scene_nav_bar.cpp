#include "views/scene/scene_nav_bar.h"

#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_nav_switch.h"
#include "views/scene/scene_style.h"

#include "design/bn_click.h"
#include "design/rotation_animation_tap.h"
#include "views/dialog/dialog_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

SceneNavBar::SceneNavBar(SceneNavBarArgs args, QWidget *parent) : QWidget(parent), m_args(std::move(args))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(12);
    m_input = new SceneNavInput(m_args.textFocusNode, m_args.textController, m_args.onSearch, this);
    row->addWidget(m_input, 1);
    if (m_args.showClear) {
        m_clear = menu(QStringLiteral("nav_clear.png"), m_args.onClear, QStringLiteral("generic_clean"));
        row->addWidget(m_clear);
    }
    m_refresh = new RotationAnimationTap(scene_style::picture(QStringLiteral("nav/nav_refresh.png"), kIcon),
                                         QSize(kIcon, kIcon), m_args.onRefresh);
    m_refresh->setFixedSize(kBox, kBox);
    scene_style::attachTooltip(m_refresh, QStringLiteral("generic_refresh"));
    row->addWidget(m_refresh);
    m_switch = new SceneNavSwitch(m_args.isGrid, m_args.onSwitch);
    row->addWidget(m_switch);
    m_service = menu(QStringLiteral("nav_call.png"), [] { showCustomerServiceDialog(); },
                     QStringLiteral("mine_customer_service"));
    row->addWidget(m_service);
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
    m_switch->setGrid(isGrid);
}

void SceneNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(scene_style::kLine));
}
