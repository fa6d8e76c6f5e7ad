/*
 * Paints one row of the classification tree by hand and turns a left-button release into a choice
 * or a fold. The row keeps its own copy of the node but asks the controller for the current
 * category at each paint. A tap changes the controller and not the copy, so the arrow shows the
 * fold state the node had when the row was made.
 */
#include "views/template/scene/scene_tree_node_widget.h"

#include "design/bn_style.h"
#include "views/main/app_images.h"
#include "views/scene/scene_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 10; // the row's inner margin at either end
constexpr int kAfterPicture = 9;
constexpr int kIndentStep = 8;
constexpr int kIndentBase = 37;
constexpr qreal kRadius = 6;

} // namespace

SceneTreeNodeWidget::SceneTreeNodeWidget(const SceneTreeNode &node, TemplateSceneUtil *controller, QWidget *parent)
    : QWidget(parent), node_(node), controller_(controller)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
}

bool SceneTreeNodeWidget::isRoot() const
{
    return node_.key == QLatin1String(TemplateSceneUtil::myId) || node_.key == QLatin1String(TemplateSceneUtil::sceneId);
}

bool SceneTreeNodeWidget::isSelected() const
{
    // A node with children is not shown as selected even if its key equals the chosen category's
    // id.
    return isLeaf() && node_.key == controller_->mCategory.id;
}

int SceneTreeNodeWidget::labelIndent() const
{
    const int depth = node_.data.depth;
    // Depth 1 starts at 8 + 37 = 45 and depth 2 at 53. At depth 0 a root leaves room for its
    // picture, 10 + 18 + 9 = 37, and other rows start at 10.
    if (depth > 0)
        return depth * kIndentStep + kIndentBase;
    return kSide + (isRoot() ? kRootPicture + kAfterPicture : 0);
}

void SceneTreeNodeWidget::onTap()
{
    if (isLeaf()) {
        controller_->changeCategory(node_.data.item);
        return;
    }
    controller_->treeController.toggle(node_.key);
    controller_->updateUI();
}

void SceneTreeNodeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the row and released outside chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

void SceneTreeNodeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    // The fill is painted first, so that the picture, the arrow and the label end up on top of it.
    if (selected) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(box, QColor::fromRgba(kSelectedFill));
    }
    if (isRoot()) {
        const QString picture = node_.key == QLatin1String(TemplateSceneUtil::myId) ? QStringLiteral("home_menu_cloud_n.png")
                                                                                      : QStringLiteral("home_menu_menu_n.png");
        painter.drawPixmap(QRect(kSide, (height() - kRootPicture) / 2, kRootPicture, kRootPicture),
                           AppImages::pixmap(picture, kRootPicture));
    }
    // The edge the label may reach. In a row 200 wide it is 190 for a leaf; with an arrow the box
    // starts at 176 and the label ends at 170.
    int right = width() - kSide;
    if (!isLeaf()) {
        const QString arrow = node_.expanded ? QStringLiteral("arrow_data_up.png") : QStringLiteral("arrow_data_down.png");
        const QRect box(right - kArrow.width(), (height() - kArrow.height()) / 2, kArrow.width(), kArrow.height());
        painter.drawPixmap(box, AppImages::pixmap(arrow, kArrow.width()));
        right = box.left() - 6;
    }
    const BNTextStyle style{QColor::fromRgba(selected ? scene_style::kBlue : scene_style::kTextDark), 13,
                            isRoot() ? 600 : 400, std::nullopt};
    painter.setFont(style.font());
    painter.setPen(style.color);
    // The width is held at 0 or more, because a narrow row can have less room than its indent and
    // arrow take.
    const QRect text(labelIndent(), 0, std::max(0, right - labelIndent()), height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(node_.label, Qt::ElideRight, text.width()));
}
