/*
 * Shows a row of page buttons that adapts to the width. A resize turns the width into a number of
 * page slots, and when that number changes rebuild() makes the whole row anew from pageItems().
 * Page indices count from 0 throughout, and only the labels add 1. A tap just passes the target
 * index to the callback; the handlers leave m_current as it is.
 */
#include "design/bn_number_pagination.h"

#include "design/bn_button.h"
#include "design/bn_icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pagination_detail {
constexpr int kGap = 8;
constexpr qreal kRadius = 5;
constexpr QRgb kBorder = 0xFFE1E1E1;
constexpr QRgb kCurrent = 0xFF3370FF;
constexpr QRgb kText = 0xFF484A4D;
constexpr QRgb kEllipsisColor = 0xFF858585;
} // namespace pagination_detail

BNNumberPagination::BNNumberPagination(int pageCount, int currentIndex, std::function<void(int)> onChanged,
                                       Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_pageCount(pageCount), m_current(currentIndex), m_onChanged(std::move(onChanged)),
      m_alignment(alignment)
{
    // With fewer than two pages there is nothing to choose, so the bar takes up no height.
    setFixedHeight(pageCount < 2 ? 0 : kButton);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int BNNumberPagination::slotsFor(int width)
{
    // A bar too narrow for any page slot still shows the current page.
    return std::max(0, width / kSlot - kReservedSlots);
}

// Returns the page indices to show for n pages, current page c and k slots, with kEllipsis for a
// gap. For n = 10, c = 5, k = 5 the window is 3 to 7, and the result is 0, gap, 3, 4, 5, 6, 7,
// gap, 9. The first and last page are added outside the window, so the list can be longer than k.
QList<int> BNNumberPagination::pageItems(int n, int c, int k)
{
    QList<int> items;
    if (n < 2)
        return items;
    if (n <= k) {
        for (int i = 0; i < n; ++i)
            items << i;
        return items;
    }
    // With k = 0 the window is page c alone, which keeps the current page visible in a very narrow
    // bar.
    const int h = k / 2;
    int first = c - h;
    int last = c + h;
    // Near the start the window is moved, not cut: n = 10, c = 1, k = 5 gives -1 to 3, which
    // becomes 0 to 4.
    if (first < 0) {
        first = 0;
        last = k - 1;
    }
    // The same at the end: c = 9 gives 7 to 11, which becomes 5 to 9.
    if (last >= n) {
        last = n - 1;
        first = n - k;
    }
    if (first > 0) {
        items << 0;
        // With first = 1 the window follows page 0 directly, so no gap mark is needed.
        if (first > 1)
            items << kEllipsis;
    }
    for (int i = first; i <= last; ++i)
        items << i;
    if (last < n - 1) {
        if (last < n - 2)
            items << kEllipsis;
        items << n - 1;
    }
    return items;
}

QSize BNNumberPagination::sizeHint() const
{
    return QSize(m_pageCount < 2 ? 0 : kSlot * (kReservedSlots + 1), m_pageCount < 2 ? 0 : kButton);
}

void BNNumberPagination::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While the slot count stays the same the buttons are kept and only the row is stretched. The
    // constructor builds nothing, so the row first appears through a resize.
    if (slotsFor(width()) != m_builtSlots)
        rebuild();
    else if (m_row)
        m_row->setGeometry(rect());
}

QStringList BNNumberPagination::shownLabels() const
{
    QStringList labels;
    for (const auto &[index, view] : m_items)
        labels << (index == kEllipsis ? QStringLiteral("...") : QString::number(index + 1));
    return labels;
}

BNButton *BNNumberPagination::pageButton(int index) const
{
    for (const auto &[shown, view] : m_items) {
        // An ellipsis is held in a plain QWidget, so the cast gives nullptr for it.
        if (shown == index)
            return qobject_cast<BNButton *>(view);
    }
    return nullptr;
}

void BNNumberPagination::rebuild()
{
    using namespace pagination_detail;
    // The buttons, blanks and ellipses are all inside m_row and go with it, so the pointers to
    // them have to be cleared as well.
    delete m_row;
    m_row = nullptr;
    m_items.clear();
    m_previous = m_next = nullptr;
    m_previousSpace = m_nextSpace = 0;
    // Set before the early return, so a bar with fewer than two pages does not rebuild at every
    // resize.
    m_builtSlots = slotsFor(width());
    if (m_pageCount < 2)
        return;

    m_row = new QWidget(this);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Left alignment leaves out this stretch and right alignment the one at the end; with neither
    // flag both are added and the row is centred.
    if (!(m_alignment & Qt::AlignLeft))
        row->addStretch(1);

    auto squareButton = [&](BNButtonOptions o, bool gapAfter) {
        o.width = kButton;
        o.height = kButton;
        o.cornerRadius = kRadius;
        o.clipRadius = kRadius;
        if (gapAfter)
            o.margin = QMargins(0, 0, kGap, 0);
        return new BNButton(o, m_row);
    };
    auto arrow = [&](bool left, int target, bool gapAfter) {
        BNButtonOptions o;
        o.fillColor = Qt::white;
        o.border = BNBorderSide{1, QColor::fromRgba(kBorder)};
        o.icon = BNIcons::chevron(18, left, QColor::fromRgba(kText));
        o.iconSize = {18, 18};
        // The target is captured by value, since the handler runs long after rebuild() has
        // returned.
        o.onTap = [this, target] {
            if (m_onChanged)
                m_onChanged(target);
        };
        return squareButton(o, gapAfter);
    };
    auto space = [&](int w) {
        auto *blank = new QWidget(m_row);
        blank->setFixedSize(w, kButton);
        row->addWidget(blank);
        return w;
    };

    if (m_current >= 1) {
        m_previous = arrow(true, m_current - 1, true);
        row->addWidget(m_previous);
    } else {
        // A blank takes the arrow's place on the first page, so the page numbers do not shift when
        // the arrow appears.
        m_previousSpace = space(kSlot);
    }
    for (int index : pageItems(m_pageCount, m_current, m_builtSlots)) {
        QWidget *view = nullptr;
        if (index == kEllipsis) {
            auto *dots = new QLabel(QStringLiteral("..."), m_row);
            QFont f = dots->font();
            f.setPixelSize(16);
            dots->setFont(f);
            dots->setAlignment(Qt::AlignCenter);
            dots->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kEllipsisColor).name()));
            dots->setFixedSize(kButton, kButton);
            auto *slot = new QWidget(m_row);
            auto *box = new QHBoxLayout(slot);
            // The same gap on the right as a page button has, so the spacing stays even.
            box->setContentsMargins(0, 0, kGap, 0);
            box->addWidget(dots);
            view = slot;
        } else {
            const bool current = index == m_current;
            BNButtonOptions o;
            o.text = QString::number(index + 1);
            o.textStyle = BNTextStyle{current ? QColor(Qt::white) : QColor::fromRgba(kText), 14, current ? 700 : 400,
                                      std::nullopt};
            o.fillColor = current ? QColor::fromRgba(kCurrent) : QColor(Qt::white);
            o.border = BNBorderSide{1, QColor::fromRgba(current ? kCurrent : kBorder)};
            o.onTap = [this, index] {
                if (m_onChanged)
                    m_onChanged(index);
            };
            view = squareButton(o, true);
        }
        row->addWidget(view);
        m_items << qMakePair(index, view);
    }
    if (m_current < m_pageCount - 1) {
        m_next = arrow(false, m_current + 1, false);
        row->addWidget(m_next);
    } else {
        // The next arrow has no gap after it, so its blank is only as wide as the button.
        m_nextSpace = space(kButton);
    }
    if (!(m_alignment & Qt::AlignRight))
        row->addStretch(1);
    m_row->setGeometry(rect());
    // A child made after its parent is already on screen stays hidden until it is shown.
    m_row->show();
}
