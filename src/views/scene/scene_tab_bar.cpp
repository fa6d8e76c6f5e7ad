/*
 * Shows the titles as labels in a horizontally scrolling strip and marks the selected one. A left
 * release on a label passes through the event filter to tap(), which only sets the controller's
 * index; the controller's signal then restyles the labels, scrolls the selected one into view and
 * repaints the indicator. A change made elsewhere on the controller therefore takes the same path
 * as a tap.
 */
#include "views/scene/scene_tab_bar.h"

#include "design/bn_palette.h"
#include "views/scene/scene_style.h"

#include "design/bn_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTabPadding = 16;

} // namespace

SceneTabBar::SceneTabBar(QStringList titles, SceneTabController *tabController, QWidget *parent)
    : QWidget(parent), titles_(std::move(titles)), controller_(tabController)
{
    setFixedHeight(kHeight);
    auto *outer = new QHBoxLayout(this);
    // Leaves the last pixel row free for the separator line.
    outer->setContentsMargins(0, 0, 0, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString &title : titles_) {
        auto *tab = new QLabel(title, strip);
        tab->setContentsMargins(kTabPadding, 0, kTabPadding, 0);
        tab->setCursor(Qt::PointingHandCursor);
        tab->installEventFilter(this);
        row->addWidget(tab);
        tabs_ << tab;
    }
    row->addStretch(1);
    scroll_->setWidget(strip);
    outer->addWidget(scroll_);
    // The bar paints the indicator from the label's mapped position, so it must repaint whenever
    // the strip scrolls.
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    if (controller_)
        connect(controller_, &SceneTabController::indexChanged, this, &SceneTabBar::applySelection);
    // The controller may already hold an index from before this bar was built, and no signal
    // announces it.
    applySelection();
}

void SceneTabBar::tap(int index)
{
    // Indexes outside the tabs are dropped: with three tabs only 0 to 2 reach the controller.
    if (controller_ && index >= 0 && index < count())
        controller_->setIndex(index);
}

bool SceneTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The cast pointer is only compared with the stored labels; anything else gives -1 and
        // falls through to the base class.
        const int index = int(tabs_.indexOf(static_cast<QLabel *>(watched)));
        if (index >= 0) {
            tap(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SceneTabBar::applySelection()
{
    // Without a controller the first tab counts as selected.
    const int selected = controller_ ? controller_->index() : 0;
    for (int i = 0; i < count(); ++i) {
        const bool on = i == selected;
        const BNTextStyle style{QColor::fromRgba(on ? scene_style::kBlue : scene_style::kTextGrey), 14, on ? 700 : 400,
                                std::nullopt};
        tabs_[i]->setFont(style.font());
        BNPalette::setTextColor(tabs_[i], style.color);
    }
    // tab() gives null for an index without a label, as in an empty bar, and then nothing is
    // scrolled.
    if (QLabel *current = tab(selected))
        scroll_->ensureWidgetVisible(current, kTabPadding, 0);
    update();
}

void SceneTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(scene_style::kLine));
    const int selected = controller_ ? controller_->index() : 0;
    if (QLabel *current = tab(selected)) {
        // The indicator sits under the selected title, following the strip's scroll position.
        const QPoint at = current->mapTo(this, QPoint(kTabPadding, 0));
        // The label's width includes the padding on both sides: a label 80 wide gets an indicator
        // of 80 - 32 = 48.
        const int width = current->width() - 2 * kTabPadding;
        // At a height of 56 the indicator starts at 56 - 1 - 2 = 53 and fills rows 53 and 54,
        // right above the line in row 55.
        painter.fillRect(QRect(at.x(), height() - 1 - kIndicator, width, kIndicator), QColor::fromRgba(scene_style::kBlue));
    }
}
