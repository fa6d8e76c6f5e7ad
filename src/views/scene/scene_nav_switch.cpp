/*
 * Draws a rounded track with two icon segments, one of them marked as selected. A tap only reports
 * the segment's value through the callback; the look changes when the owner answers with
 * setGrid(), which replaces both segments. The constructor must install the row layout before
 * build(), which adds the segments to it.
 */
#include "views/scene/scene_nav_switch.h"

#include "design/bn_retire.h"
#include "views/scene/scene_style.h"

#include "design/bn_click.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr qreal kRadius = 6;
constexpr QRgb kTrack = 0xFFF0F1F3;

BNClick *segment(bool grid, bool selected, std::function<void()> onTap)
{
    auto *icon = new QLabel;
    icon->setPixmap(scene_style::picture(QStringLiteral("nav/") + SceneNavSwitch::pictureName(grid, selected),
                                         SceneNavSwitch::kIcon));
    icon->setAlignment(Qt::AlignCenter);
    BNClickOptions options;
    // The segment lies 2 inside the track, so its corner radius is 2 smaller: 6 - 2 = 4.
    options.borderRadius = kRadius - 2;
    if (selected)
        options.decoration = BNBoxDecoration{QColor(Qt::white), kRadius - 2, std::nullopt, std::nullopt};
    auto *click = new BNClick(icon, std::move(onTap), options);
    scene_style::attachTooltip(click, grid ? QStringLiteral("generic_grid") : QStringLiteral("generic_list"));
    return click;
}

} // namespace

QString SceneNavSwitch::pictureName(bool gridSegment, bool selected)
{
    // For example, the grid segment while the list is selected gives "nav_sort_grid_n.png".
    return (gridSegment ? QStringLiteral("nav_sort_grid") : QStringLiteral("nav_sort_list"))
           + (selected ? QStringLiteral("_s.png") : QStringLiteral("_n.png"));
}

SceneNavSwitch::SceneNavSwitch(bool isGrid, std::function<void(bool isGrid)> onSwitch, QWidget *parent)
    : QWidget(parent), isGrid_(isGrid), onSwitch_(std::move(onSwitch))
{
    setFixedSize(kWidth, kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    build();
}

void SceneNavSwitch::setGrid(bool isGrid)
{
    if (isGrid == isGrid_)
        return;
    // Stored before build(), which reads it to choose the selected segment.
    isGrid_ = isGrid;
    // The old segments may hold the tap that led here.
    for (BNClick *old : {grid_, list_}) {
        // Taken out of the row at once, because the retired segment may live a little longer and
        // would share the width with the new ones.
        layout()->removeWidget(old);
        BNRetire::later(old);
    }
    build();
}

void SceneNavSwitch::build()
{
    // Each segment's handler holds its own copy of the callback and its value, so it reads nothing
    // from the switch when tapped.
    const auto report = [onSwitch = onSwitch_](bool grid) {
        return [onSwitch, grid] {
            if (onSwitch)
                onSwitch(grid);
        };
    };
    grid_ = segment(true, isGrid_, report(true));
    list_ = segment(false, !isGrid_, report(false));
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->addWidget(grid_, 1);
    row->addWidget(list_, 1);
}

void SceneNavSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kTrack));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
