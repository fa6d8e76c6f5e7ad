/*
 * Shows the data rows as a paged strip of thumbnails with arrows, dragging and a page label. The
 * position lives in the controller's page controller: arrows, drags and the animation move it
 * there, and its listener calls rebuild(), which keeps thumbnails just for the pages near the
 * view. rebuild() also stores the page count that the label and the movement limits rely on. A
 * row's document is brought up to date when its thumbnail is first needed after updateStorages().
 */
#include "vevuzevido/views/variable/variable_storages_bar.h"

#include "design/bn_palette.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/views/variable/variable_storages_item.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QApplication>
#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace variable_storages_bar_detail {

// Milliseconds per pixel of grid width, so a page moves at the same average speed at any size:
// 1000 pixels take 700 ms.
constexpr double kPageAnimationFactor = 0.7;
// Letting go between two pages settles on the nearer one this fast.
constexpr int kSnapMs = 250;
constexpr QRgb kPageTextColor = 0xFF333333;
constexpr int kPageTextPixels = 14;

QPixmap arrowIcon(const QString &name)
{
    const int side = VariableStoragesBar::kButtonIconSize;
    return QPixmap::fromImage(MvImageAsset::load(name, side, side));
}

LabelButton *pageButton(bool next, std::function<void()> onPressed, QWidget *parent)
{
    LabelButtonOptions options;
    options.onPressed = std::move(onPressed);
    options.icon = arrowIcon(next ? QStringLiteral("ic_next_n.png") : QStringLiteral("ic_pre_n.png"));
    options.hoverIcon = arrowIcon(next ? QStringLiteral("ic_next_s.png") : QStringLiteral("ic_pre_s.png"));
    options.width = VariableStoragesBar::kButtonWidth;
    return new LabelButton(std::move(options), parent);
}

// Starts and ends slowly; the last point must be (1, 1) for the curve to end at the target.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace variable_storages_bar_detail

VariableStoragesBar::VariableStoragesBar(MivoraController *controller, QWidget *parent)
    : QWidget(parent), controller_(controller)
{
    using namespace variable_storages_bar_detail;
    setAttribute(Qt::WA_StyledBackground);
    BNPalette::fill(this, Qt::white);
    setFixedHeight(kHeight);

    pageText_ = new QLabel(this);
    pageText_->setAlignment(Qt::AlignCenter);
    QFont font = pageText_->font();
    font.setPixelSize(kPageTextPixels);
    pageText_->setFont(font);
    BNPalette::setTextColor(pageText_, QColor::fromRgba(kPageTextColor));

    previous_ = pageButton(false, [this] { movePage(false); }, this);
    next_ = pageButton(true, [this] { movePage(true); }, this);
    grid_ = new QWidget(this);
    // The filter gets the grid's presses, moves, releases and resizes, so paging needs no separate
    // grid class.
    grid_->installEventFilter(this);

    if (controller_) {
        // Rows loaded with the bar are up to date.
        for (int index = 0; index < controller_->variableStorages.size(); ++index)
            updateStoragesTags_.insert(index);
        controller_->variableStoragesBar = this;
        controller_->variableStoragesPageController.attach();
        pageListener_ = controller_->variableStoragesPageController.addListener([this] { rebuild(); }, this);
        connect(controller_, &InfiniteCanvasController::changed, this, &VariableStoragesBar::rebuild);
    }
    placeParts();
}

VariableStoragesBar::~VariableStoragesBar()
{
    // Undoes the constructor's steps in reverse: the listener goes first, then the attachment.
    if (controller_) {
        controller_->variableStoragesPageController.removeListener(pageListener_);
        controller_->variableStoragesPageController.detach();
    }
}

QSize VariableStoragesBar::sizeHint() const
{
    return size(parentWidget() ? parentWidget()->width() : QWidget::width());
}

void VariableStoragesBar::updateStorages()
{
    // An index in this set means that its row is up to date. Emptying it makes the rows in view
    // refresh now and the others when they come near the view.
    updateStoragesTags_.clear();
    rebuild();
}

void VariableStoragesBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updatePageText();
}

void VariableStoragesBar::rebuild()
{
    if (!controller_ || rebuilding_)
        return;
    // Rebuilding a row document may make the controller report; that must not start another rebuild.
    QScopedValueRollback<bool> guard(rebuilding_, true);
    // Without an area there is no page width to divide by, so the thumbnails are left as they are.
    const QSizeF area = grid_->size();
    if (area.width() <= 0 || area.height() <= 0) {
        updatePageText();
        return;
    }
    gridSize_ = area;
    const RowDocuments &storages = controller_->variableStorages;
    // The items are squares as high as the grid. onLayout runs inside getLayout(), so the page
    // count is stored before the label is updated below.
    const VariableStoragesGridDelegate delegate{
        .childCount = int(storages.size()),
        .itemSize = area.height(),
        .onLayout = [this](const StoragesGridLayout &layout) { controller_->variableStoragesPageCount = layout.pageCount(); },
    };
    const StoragesGridLayout layout = delegate.getLayout(area.width());

    // The thumbnails in view and within the cache margin on either side.
    const double width = area.width();
    // The page may be fractional: page 1.5 at a width of 600 gives a scroll of 900.
    const double scroll = controller_->variableStoragesPageController.page() * width;
    const double from = scroll - kCacheExtent;
    const double to = scroll + width + kCacheExtent;
    QList<int> wanted;
    // On the first page the margin can reach below zero, hence the lower limit. With no rows the
    // last page is -1, the loop is skipped and the remaining thumbnails are removed.
    const int firstPage = std::max(0, int(std::floor(from / width)));
    const int lastPage = std::min(layout.pageCount() - 1, int(std::floor(to / width)));
    for (int page = firstPage; page <= lastPage; ++page) {
        // The last page may be partly filled: 15 rows at 7 per page leave index 14 alone on page
        // 2.
        const int end = std::min(int(storages.size()), (page + 1) * layout.itemsPerPage());
        for (int index = page * layout.itemsPerPage(); index < end; ++index) {
            const QRectF box = layout.getGeometryForChildIndex(index);
            if (box.right() > from && box.left() < to)
                wanted.append(index);
        }
    }
    for (auto it = items_.begin(); it != items_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // A click may still be running inside the thumbnail: let it finish first.
        it.value()->hide();
        it.value()->deleteLater();
        it = items_.erase(it);
    }
    for (const int index : wanted) {
        LabelTemplateStoragePtr storage = storages[index];
        bool stale = false;
        // The row's document is updated before its thumbnail gets it; stale tells an existing
        // thumbnail that the document has changed.
        if (!updateStoragesTags_.contains(index)) {
            updateStoragesTags_.insert(index);
            storage = controller_->applyTemplateChangeToVariableStorages(index);
            stale = true;
        }
        VariableStoragesItem *item = items_.value(index);
        if (item) {
            item->rebuild(index, storage, stale);
        } else {
            item = new VariableStoragesItem(controller_, index, storage, grid_);
            // The grid takes the presses so that a drag may start anywhere.
            item->setAttribute(Qt::WA_TransparentForMouseEvents);
            items_.insert(index, item);
        }
        // From positions along the whole strip to positions in the grid: at a scroll of 900, a box
        // at 910 lands at 10.
        const QRectF box = layout.getGeometryForChildIndex(index).translated(-scroll, 0);
        item->setGeometry(QRect(int(std::lround(box.x())), 0, int(std::lround(box.width())),
                                int(std::lround(box.height()))));
        // A child made after its parent is shown stays hidden until it is shown itself.
        item->show();
    }
    updatePageText();
}

QString VariableStoragesBar::pageText() const
{
    return pageText_->text();
}

void VariableStoragesBar::updatePageText()
{
    QString text;
    if (controller_) {
        const std::optional<int> page = controller_->variableStoragesPageIndex();
        const std::optional<int> count = controller_->variableStoragesPageCount;
        // Until both the page and the count are known the label stays empty. The page index starts
        // at 0, so one is added for display.
        if (page && count) {
            text = osPlural(QStringLiteral("general_page_of"), *count).arg(osNumber(*page + 1));
        }
    }
    if (pageText_->text() != text)
        pageText_->setText(text);
}

int VariableStoragesBar::movePageDurationMs(std::optional<double> gridWidth)
{
    // The grid has had no usable size yet, so there is no width to derive a time from.
    if (!gridWidth)
        return kDefaultPageAnimationMs;
    return int(variable_storages_bar_detail::kPageAnimationFactor * *gridWidth);
}

void VariableStoragesBar::movePage(bool next)
{
    if (!controller_)
        return;
    // An unknown page count is taken as one page, which keeps the target at 0.
    const int lastPage = std::max(0, controller_->variableStoragesPageCount.value_or(1) - 1);
    // The nearest page is the base, so a click during an animation counts from where the strip is:
    // at 1.6, next leads to page 3.
    const int current = int(std::lround(controller_->variableStoragesPageController.page()));
    const int target = std::clamp(current + (next ? 1 : -1), 0, lastPage);
    animateToPage(target, movePageDurationMs(gridSize_ ? std::optional<double>(gridSize_->width()) : std::nullopt));
}

void VariableStoragesBar::animateToPage(double page, int durationMs)
{
    if (!controller_)
        return;
    // Stopped before any jump, so that an earlier animation can't go on moving the page
    // afterwards.
    if (animation_)
        animation_->stop();
    VariableStoragesPageController &pages = controller_->variableStoragesPageController;
    if (durationMs <= 0 || pages.page() == page) {
        pages.jumpToPage(page);
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setEasingCurve(variable_storages_bar_detail::easeInOut());
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (controller_)
                controller_->variableStoragesPageController.jumpToPage(value.toDouble());
        });
    }
    // Starts from the current position, fractional or not, so an interrupted move goes on without
    // a jump.
    animation_->setStartValue(pages.page());
    animation_->setEndValue(page);
    animation_->setDuration(durationMs);
    animation_->start();
}

void VariableStoragesBar::dragTo(double x)
{
    if (!controller_ || !dragStartX_ || grid_->width() <= 0)
        return;
    const int lastPage = std::max(0, controller_->variableStoragesPageCount.value_or(1) - 1);
    // Pulling left moves forward: from page 1, 150 pixels left in a grid of 600 give page 1.25. It
    // is measured from the press, so rounding errors don't add up over the moves.
    const double page = dragStartPage_ - (x - *dragStartX_) / grid_->width();
    controller_->variableStoragesPageController.jumpToPage(std::clamp(page, 0.0, double(lastPage)));
}

void VariableStoragesBar::endDrag(double x)
{
    // Must come before the reset, since dragTo() does nothing without a start position.
    dragTo(x);
    dragStartX_.reset();
    if (controller_)
        animateToPage(std::round(controller_->variableStoragesPageController.page()), variable_storages_bar_detail::kSnapMs);
}

bool VariableStoragesBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != grid_ || !controller_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            break;
        // A press catches a strip that is still moving, so the drag starts from a page that stays
        // put.
        if (animation_)
            animation_->stop();
        dragStartX_ = press->position().x();
        dragStartPage_ = controller_->variableStoragesPageController.page();
        dragMoved_ = false;
        return true;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!dragStartX_)
            break;
        // Once the pointer has gone this far the press stays a drag, even if it returns to its
        // start, and the release won't open a thumbnail.
        if (std::abs(move->position().x() - *dragStartX_) >= QApplication::startDragDistance())
            dragMoved_ = true;
        if (dragMoved_)
            dragTo(move->position().x());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() != Qt::LeftButton || !dragStartX_)
            break;
        if (dragMoved_) {
            endDrag(release->position().x());
            return true;
        }
        dragStartX_.reset();
        // The thumbnails are children of the grid, so their geometry and the release position
        // share coordinates. The loop ends right after onTap(), so a rebuild started by it can't
        // upset the iteration.
        for (VariableStoragesItem *item : std::as_const(items_)) {
            if (!item->isHidden() && item->geometry().contains(release->position().toPoint())) {
                item->onTap();
                break;
            }
        }
        return true;
    }
    // The grid already has its new size when this event arrives, so rebuild() can measure it.
    case QEvent::Resize:
        rebuild();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void VariableStoragesBar::placeParts()
{
    const int w = width();
    const int rowTop = kPageTextTop + kPageTextHeight;
    // The arrows and the grid share the height left below the label and above the bottom gap.
    const int rowHeight = std::max(0, kHeight - rowTop - kBottomGap);
    pageText_->setGeometry(0, kPageTextTop, w, kPageTextHeight);
    previous_->setGeometry(0, rowTop, kButtonWidth, rowHeight);
    grid_->setGeometry(kButtonWidth, rowTop, std::max(0, w - 2 * kButtonWidth), rowHeight);
    next_->setGeometry(std::max(0, w - kButtonWidth), rowTop, kButtonWidth, rowHeight);
}

void VariableStoragesBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid must have its new place before rebuild() reads its size.
    placeParts();
    rebuild();
}

void VariableStoragesBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows skip the notification below; it is needed once.
    if (firstShown_)
        return;
    firstShown_ = true;
    // Once laid out the page count is known: tell whoever shows the page (the zoom bar too).
    QTimer::singleShot(0, this, [this] {
        if (controller_)
            controller_->variableStoragesPageController.notifyListeners();
        rebuild();
    });
}
