/*
 * Shows one row as a read-only canvas over a controller of its own, with the row number as a badge
 * in the lower left corner. Whether the row is current is asked of the editor each time, while
 * placeCanvas() records in shownCurrent_ the answer it laid out for. rebuild() compares the two to
 * see whether the frame must change. A tap only tells the editor the new index; the thumbnail's
 * look follows at the next rebuild or resize.
 */
#include "vevuzevido/views/variable/variable_storages_item.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/label_variable_canvas.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace variable_storages_item_detail {

constexpr int kBadgeHeight = 18;
constexpr int kBadgeMinWidth = 22;

} // namespace variable_storages_item_detail

VariableStoragesItem::VariableStoragesItem(MivoraController *editor, int index, LabelTemplateStoragePtr storage,
                                           QWidget *parent)
    : QWidget(parent), editor_(editor), index_(index)
{
    QString error;
    // A row document that cannot be read leaves itemController_ null, which is why rebuild() tests
    // it before importing.
    itemController_ = MivoraController::fromJson(storage, nullptr, &error);
    if (!itemController_)
        qWarning() << "data row" << index << "cannot be shown:" << error;
    canvas_ = new LabelVariableCanvas(itemController_.get(), 0, {}, this);
    // The thumbnail takes the clicks; the read-only view only draws.
    canvas_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created after the canvas, so this sibling stacks above it.
    badge_ = new QLabel(this);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 179); color: white; border-radius: 3px;"
                                         " padding: 0 5px; font-size: 11px; }"));
    placeCanvas();
}

// Members are destroyed before QWidget deletes its children, so without this explicit delete the
// canvas would outlive itemController_.
VariableStoragesItem::~VariableStoragesItem()
{
    // The view goes before the controller it draws.
    delete canvas_;
}

void VariableStoragesItem::rebuild(int index, const LabelTemplateStoragePtr &storage, bool stale)
{
    // Taken before index_ is overwritten, because the comparison and isCurrent() both need the old
    // index.
    const bool changed = stale || index != index_ || isCurrent() != shownCurrent_;
    index_ = index;
    if (stale && storage && itemController_)
        itemController_->importStorage(storage->copy(false));
    // The editor reports every step of a drag on its canvas; only a new look is worth a repaint.
    if (changed) {
        placeCanvas();
        update();
    }
}

int VariableStoragesItem::storagesIndex() const
{
    // With the editor gone, -1 matches no row from 0 up, so isCurrent() is false.
    return editor_ ? editor_->variableStoragesIndex : -1;
}

void VariableStoragesItem::onTap()
{
    if (editor_ && !isCurrent())
        editor_->updateVariableStoragesIndex(index_);
}

void VariableStoragesItem::placeCanvas()
{
    using namespace variable_storages_item_detail;
    shownCurrent_ = isCurrent();
    // The canvas leaves the border free, since a child would paint over the frame: a thumbnail 100
    // wide gets a canvas 96 wide when current, 98 otherwise.
    const int inset = shownCurrent_ ? kCurrentBorderWidth : kBorderWidth;
    const QRect inside = rect().adjusted(inset, inset, -inset, -inset);
    if (canvas_->geometry() != inside)
        canvas_->setGeometry(inside);
    const QString number = QString::number(index_ + 1);
    if (badge_->text() != number)
        badge_->setText(number);
    // Measured after setText(), as the size hint depends on the number shown.
    const int badgeWidth = std::max(kBadgeMinWidth, badge_->sizeHint().width());
    badge_->setGeometry(inset, height() - inset - kBadgeHeight, badgeWidth, kBadgeHeight);
}

void VariableStoragesItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

void VariableStoragesItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool current = isCurrent();
    const int width = current ? kCurrentBorderWidth : kBorderWidth;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(current ? kCurrentBorderColor : kBorderColor));
    // The frame as a ring of whole pixels, so that it stays crisp at either width.
    QPainterPath ring;
    // The default odd-even fill leaves the area covered by both rectangles empty, so only the
    // border is painted.
    ring.addRect(rect());
    ring.addRect(rect().adjusted(width, width, -width, -width));
    painter.drawPath(ring);
}
