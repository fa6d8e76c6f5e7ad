/*
 * Builds a tabbed picker whose content arrives in two asynchronous steps. The constructor asks for
 * the groups, setGroups then makes one tab and one grid page for each, and a page asks for its
 * items when it is first shown. A group's index is the same in the group list, the tabs and the
 * page stack, and setCurrentIndex keeps the last two in step. A click on a cell runs through
 * pressItem and, unless the item has its own tap action, on to choose, which tells the owner and
 * closes the flyout. The tab strip and the grids have no visible scroll bars and are panned by
 * dragging.
 */
#include "vevuzevido/views/widgets/label_material_dropdown.h"

#include "design/bn_divider_border.h"
#include "design/bn_text_fit.h"
#include "fluent_controls/flyout_overlay.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace label_material_detail {

// Pans a scroll area while the mouse is dragged over it; a drag does not count as a click on what it
// started on.
class DragPan : public QObject {
public:
    // The scroll area is the parent and so deletes this object; callers need not keep the pointer
    // for cleanup.
    DragPan(QScrollArea *area, Qt::Orientation orientation) : QObject(area), area_(area), orientation_(orientation)
    {
        // What the area hides is dragged into view, not cut.
        area->viewport()->setProperty(BNTextFit::kScrolls, true);
        watch(area->viewport());
    }
    // An event filter sees only what is sent to the widget it is installed on, so each child that
    // can take the press itself, such as a cell or tab, has to be registered as well as the
    // viewport.
    void watch(QWidget *widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        QScrollBar *bar = orientation_ == Qt::Horizontal ? area_->horizontalScrollBar() : area_->verticalScrollBar();
        // Global coordinates, because the watched widget moves along with the content during a pan
        // and its local position would shift under a still mouse.
        const QPointF at = mouse->globalPosition();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // The press is only recorded and still goes on to the widget, so a click without a
            // drag works as usual.
            origin_ = at;
            startValue_ = bar->value();
            dragging_ = false;
            return false;
        }
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            const qreal moved = orientation_ == Qt::Horizontal ? at.x() - origin_.x() : at.y() - origin_.y();
            // Once the distance is passed the drag stays on until release, even if the mouse comes
            // back to where it started.
            if (!dragging_ && std::abs(moved) >= QApplication::startDragDistance())
                dragging_ = true;
            // Content follows the mouse: from a start value of 40, a move of 30 pixels to the left
            // gives moved = -30 and a bar value of 70. The bar itself limits the value to its
            // range.
            if (dragging_)
                bar->setValue(startValue_ - qRound(moved));
            return dragging_;
        }
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && dragging_) {
            // Must be cleared before the release below is sent, since that event passes through
            // this same filter and would otherwise match this branch again without end.
            dragging_ = false;
            // Let the pressed widget go as if released far outside, so it does not act.
            const QPointF away(-1e6, -1e6);
            QMouseEvent outside(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton,
                                mouse->modifiers());
            // sendEvent delivers at once, so the event can live on the stack. The real release is
            // then swallowed by returning true.
            QApplication::sendEvent(watched, &outside);
            return true;
        }
        return false;
    }

private:
    QScrollArea *area_;
    Qt::Orientation orientation_;
    QPointF origin_;
    int startValue_ = 0;
    bool dragging_ = false;
};

// The bars are hidden but still keep range and value, which is what DragPan moves. The area does
// not resize its content, so whoever sets the widget must also size it.
QScrollArea *plainScrollArea(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return area;
}

// One tab of the strip: the group's title view centred, the accent line under the current one.
class TabCell : public QWidget {
public:
    TabCell(const LabelMaterialGroup &group, std::function<void()> onPressed, QWidget *parent)
        : QWidget(parent), onPressed_(std::move(onPressed))
    {
        setFixedHeight(LabelMaterialDropdown::kHeaderHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(LabelMaterialDropdown::kTabPadding, 0, LabelMaterialDropdown::kTabPadding, 0);
        // The title builder may be missing or return null; an empty label then stands in, so
        // title_ is not null in setCurrent.
        title_ = group.title ? group.title(this) : nullptr;
        if (!title_)
            title_ = new QLabel(this);
        // Lets presses on the title reach the cell, which holds both the click handling and the
        // drag filter.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title_, 0, Qt::AlignCenter);
        setCurrent(false);
    }
    // The font is the same in both states, so switching tabs changes only the colour and the
    // accent line.
    void setCurrent(bool current)
    {
        current_ = current;
        QFont font = title_->font();
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        title_->setFont(font);
        QPalette palette = title_->palette();
        const QColor color = QColor::fromRgba(current ? LabelMaterialDropdown::kAccent : LabelMaterialDropdown::kTabColor);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        title_->setPalette(palette);
        update();
    }
    bool isCurrent() const { return current_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!current_)
            return;
        QPainter painter(this);
        const int line = LabelMaterialDropdown::kIndicator;
        painter.fillRect(QRect(0, height() - line, width(), line), QColor::fromRgba(LabelMaterialDropdown::kAccent));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The position check also rejects the far-outside release that DragPan sends after a drag,
        // so panning the strip does not switch tabs.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onPressed_)
            onPressed_();
    }

private:
    std::function<void()> onPressed_;
    QWidget *title_ = nullptr;
    bool current_ = false;
};

// The header: tab strip between the two arrows, a line along its bottom.
class Header : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        BNDividerBorder(1, QColor::fromRgba(LabelMaterialDropdown::kHeaderLine), {DividerBorderPosition::bottom})
            .paint(painter, QRectF(rect()));
    }
};

QPixmap toggleIcon(bool left, std::optional<QColor> color)
{
    const int side = LabelMaterialDropdown::kArrowIcon;
    return QPixmap::fromImage(MvImageAsset::load(
        left ? QStringLiteral("ic_toggle_left.png") : QStringLiteral("ic_toggle_right.png"), side, side,
        color.value_or(QColor())));
}

LabelButton *toggleButton(bool left, std::function<void()> onPressed, QWidget *parent)
{
    LabelButtonOptions options;
    options.onPressed = std::move(onPressed);
    options.icon = toggleIcon(left, std::nullopt);
    options.hoverIcon = toggleIcon(left, QColor::fromRgba(LabelMaterialDropdown::kAccent));
    // Both backgrounds stay transparent, so hovering shows only in the icon's accent colour.
    options.hoverColor = QColor(Qt::transparent);
    options.highlightColor = QColor(Qt::transparent);
    options.width = LabelMaterialDropdown::kArrowSide;
    options.height = LabelMaterialDropdown::kArrowSide;
    return new LabelButton(options, parent);
}

} // namespace label_material_detail


MaterialDropdownGroupGridView::MaterialDropdownGroupGridView(Options options, QWidget *parent)
    : QWidget(parent), options_(std::move(options))
{
    scroll_ = label_material_detail::plainScrollArea(this);
    // Created without a parent because setWidget takes ownership. Its size is set by hand in
    // layoutCells.
    grid_ = new QWidget;
    scroll_->setWidget(grid_);
    pan_ = new label_material_detail::DragPan(scroll_, Qt::Vertical);
    pan_->watch(grid_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
}

// The page stack shows only the current page, so a group's items are not requested until its tab
// is opened.
void MaterialDropdownGroupGridView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (loads_ > 0 || !options_.childrenLoader || !options_.controller)
        return;
    // Counted before the request, so hiding and showing the page while the load is still running
    // does not start a second one. The count is not reset, so a failed load is not repeated
    // either.
    ++loads_;
    // With this as the context, the result is handled in the widget's thread and dropped if the
    // page is destroyed first.
    options_.childrenLoader(*options_.controller, options_.group, options_.groupIndex)
        .then(this, [this](QList<LabelMaterialGroupChild> items) { setItems(std::move(items)); });
}

// Keeps cells_ and items_ parallel: cell i shows item i, and pressItem relies on the shared index.
void MaterialDropdownGroupGridView::setItems(QList<LabelMaterialGroupChild> items)
{
    qDeleteAll(cells_);
    cells_.clear();
    items_ = std::move(items);
    for (int i = 0; i < items_.size(); ++i) {
        LabelButtonOptions cell;
        cell.onPressed = [this, i] { pressItem(i); };
        cell.color = QColor::fromRgba(kCellColor);
        cell.radius = kCellRadius;
        cell.padding = QMargins(kCellPadding, kCellPadding, kCellPadding, kCellPadding);
        cell.child = items_[i].preview ? items_[i].preview(nullptr) : nullptr;
        auto *button = new LabelButton(cell, grid_);
        pan_->watch(button);
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        button->show();
        cells_.append(button);
    }
    layoutCells();
}

void MaterialDropdownGroupGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

// Divides the viewport width into square cells. At a width of 300 the side is (300 - 24 - 24) / 4
// = 63, so the second column starts at 12 + 71 = 83. Five cells need (5 + 3) / 4 = 2 rows and a
// grid height of 24 + 126 + 8 = 158.
void MaterialDropdownGroupGridView::layoutCells()
{
    const int width = scroll_->viewport()->width();
    // Pixels lost in the integer division stay free at the right edge; the lower bound keeps a
    // very narrow viewport from giving negative sides.
    const int side = std::max(0, (width - 2 * kPadding - (kColumns - 1) * kSpacing) / kColumns);
    const int rows = (int(cells_.size()) + kColumns - 1) / kColumns;
    for (int i = 0; i < cells_.size(); ++i) {
        const int row = i / kColumns, column = i % kColumns;
        cells_[i]->setGeometry(kPadding + column * (side + kSpacing), kPadding + row * (side + kSpacing), side, side);
    }
    const int height = rows > 0 ? 2 * kPadding + rows * side + (rows - 1) * kSpacing : 0;
    grid_->resize(width, height);
}

void MaterialDropdownGroupGridView::pressItem(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    // Copied so that the item handed to the callbacks does not depend on items_ staying unchanged
    // while they run.
    const LabelMaterialGroupChild item = items_[index];
    // A tap action replaces the choice entirely: onSelected is not called, so this path does not
    // close the flyout. The action receives the cell's button.
    if (item.onTap) {
        item.onTap(cells_.value(index));
        return;
    }
    if (options_.onSelected)
        options_.onSelected(options_.group, item, options_.groupIndex, index);
}

LabelMaterialDropdown::LabelMaterialDropdown(LabelMaterialDropdownOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options))
{
    setFixedSize(kWidth, kHeight);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 0x26));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
    // Without a loader or a controller the picker stays an empty box and isLoaded() stays false.
    if (options_.groupsLoader && options_.controller) {
        options_.groupsLoader(*options_.controller).then(this, [this](QList<LabelMaterialGroup> groups) {
            setGroups(std::move(groups));
        });
    }
}

// Expects to run once, as it creates the header and pages and appends to tabs_ without removing
// earlier ones.
void LabelMaterialDropdown::setGroups(QList<LabelMaterialGroup> groups)
{
    groupDates_ = std::move(groups);
    loaded_ = true;

    header_ = new label_material_detail::Header(this);
    strip_ = label_material_detail::plainScrollArea(header_);
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    auto *pan = new label_material_detail::DragPan(strip_, Qt::Horizontal);
    pan->watch(row);
    pages_ = new QStackedWidget(this);
    for (int i = 0; i < groupDates_.size(); ++i) {
        auto *cell = new label_material_detail::TabCell(groupDates_[i], [this, i] { setCurrentIndex(i); }, row);
        pan->watch(cell);
        rowLayout->addWidget(cell);
        tabs_.append(cell);

        MaterialDropdownGroupGridView::Options page;
        page.controller = options_.controller;
        page.childrenLoader = options_.childrenLoader;
        page.groupIndex = i;
        page.group = groupDates_[i];
        page.onSelected = [this](const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                                 int childIndex) { choose(group, child, groupIndex, childIndex); };
        pages_->addWidget(new MaterialDropdownGroupGridView(page, pages_));
    }
    // Gives the row the full width of its tabs, since the scroll area will not do it; whatever
    // exceeds the strip is reached by panning.
    row->adjustSize();
    strip_->setWidget(row);
    strip_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    previous_ = label_material_detail::toggleButton(true, [this] { previousTab(); }, header_);
    next_ = label_material_detail::toggleButton(false, [this] { nextTab(); }, header_);

    // Has to come after the arrows and pages exist, because layoutHeader checks only header_
    // before using them all.
    layoutHeader();
    const int initial = options_.initialIndex.value_or(0);
    // With no groups, setCurrentIndex turns down 0 as well and the current index stays -1.
    setCurrentIndex(initial >= 0 && initial < groupDates_.size() ? initial : 0);
    // Widgets created under a visible parent start hidden. Showing them after the tab is chosen
    // also keeps the first page from loading its items when the picker opens on another one.
    for (QWidget *w : {static_cast<QWidget *>(header_), static_cast<QWidget *>(pages_)})
        w->show();
    update();
}

void LabelMaterialDropdown::setCurrentIndex(int index)
{
    // Before the groups arrive tabs_ is empty, so this check also keeps the null pages_ and strip_
    // from being used.
    if (index < 0 || index >= tabs_.size())
        return;
    current_ = index;
    for (int i = 0; i < tabs_.size(); ++i)
        static_cast<label_material_detail::TabCell *>(tabs_[i])->setCurrent(i == index);
    pages_->setCurrentIndex(index);
    // Once the strip has laid its tabs out.
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            // Skips the scroll when another tab was chosen before this queued call ran.
            if (index == current_)
                strip_->ensureWidgetVisible(tabs_[index], 0, 0);
        },
        Qt::QueuedConnection);
}

void LabelMaterialDropdown::previousTab()
{
    if (current_ > 0)
        setCurrentIndex(current_ - 1);
}

void LabelMaterialDropdown::nextTab()
{
    // The first condition matters before loading, when the current index is -1.
    if (current_ >= 0 && current_ < tabs_.size() - 1)
        setCurrentIndex(current_ + 1);
}

MaterialDropdownGroupGridView *LabelMaterialDropdown::page(int index) const
{
    // Null before the groups are loaded and for an index outside the stack.
    return pages_ ? qobject_cast<MaterialDropdownGroupGridView *>(pages_->widget(index)) : nullptr;
}

// The owner's hook runs before the flyout closes, and the flyout then carries the same choice as
// its result. Outside a flyout there is no overlay and the hook alone reports it.
void LabelMaterialDropdown::choose(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                   int groupIndex, int childIndex)
{
    const WillNewMaterial material{group, groupIndex, child, childIndex};
    if (options_.onSelected)
        options_.onSelected(group, child, groupIndex, childIndex);
    if (auto *overlay = FlyoutOverlay::of(this))
        overlay->close(QVariant::fromValue(material));
}

void LabelMaterialDropdown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutHeader();
}

// Does nothing until setGroups has built the header, since resize events can come earlier. At a
// width of 300 the strip spans 28 to 272, and the 38 pixel arrows cover 0 to 38 and 262 to 300.
void LabelMaterialDropdown::layoutHeader()
{
    if (!header_)
        return;
    header_->setGeometry(0, 0, width(), kHeaderHeight);
    // One pixel shorter than the header, so the line along the header's bottom stays uncovered.
    strip_->setGeometry(kStripInset, 0, width() - 2 * kStripInset, kHeaderHeight - 1);
    const int top = (kHeaderHeight - kArrowSide) / 2;
    previous_->setGeometry(0, top, kArrowSide, kArrowSide);
    next_->setGeometry(width() - kArrowSide, top, kArrowSide, kArrowSide);
    // Each arrow overlaps the strip by 38 - 28 = 10 pixels and has to lie above it to be seen and
    // clicked there.
    previous_->raise();
    next_->raise();
    pages_->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
}

void LabelMaterialDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A pen is centred on its path, so moving in by half its width, 0.25, keeps the whole border
    // inside the widget.
    const qreal inset = kBorder / 2;
    box.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    painter.fillPath(box, Qt::white);
    painter.setPen(QPen(QColor::fromRgba(kBorderColor), kBorder));
    painter.drawPath(box);
}
