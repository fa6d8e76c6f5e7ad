#include "vevuzevido/views/edit_views/edit_rows.h"

void EditRows::discard(QWidget *widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void EditRows::end()
{
    for (auto it = rows_.begin(); it != rows_.end();) {
        const bool named = std::any_of(order_.begin(), order_.end(), [&](const Placed &p) { return p.key == it.key(); });
        if (!named || !it.value()) {
            if (it.value())
                discard(it.value());
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    if (order_ == laidOut_)
        return;
    while (QLayoutItem *item = layout_->takeAt(0))
        delete item;
    for (const Placed &placed : std::as_const(order_)) {
        if (placed.gap > 0)
            layout_->addSpacing(placed.gap);
        QWidget *widget = rows_.value(placed.key);
        layout_->addWidget(widget, placed.stretch);
        widget->show();
    }
    laidOut_ = order_;
}

EditRowGroup::EditRowGroup(QBoxLayout::Direction direction, QWidget *parent)
    : QWidget(parent), rows_(new QBoxLayout(direction, this))
{
    rows_.layout()->setContentsMargins(0, 0, 0, 0);
    rows_.layout()->setSpacing(0);
}
