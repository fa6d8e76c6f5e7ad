/*
 * Builds a row of clickable cells once, in the constructor; after that only the caption font
 * changes, refitted on every resize. A cell holds either a view from the cell builder or a caption
 * cut to one line. m_captions matches m_cells index by index only while every cell is a caption,
 * so it is emptied when any view was built. The selection is fixed at construction: a tap reports
 * its item and leaves the drawing as it is, so showing another choice takes a new control.
 */
#include "design/bn_segmented_control.h"

#include "design/bn_click.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <cmath>

namespace segmented_detail {
constexpr int kTrackPadding = 2;
constexpr qreal kTrackRadius = 5;
constexpr int kCellPadding = 5;
constexpr qreal kCellRadius = 4;
constexpr int kTextSize = 12;
// The smallest size captions are set in to fit a narrow track.
constexpr int kSmallestTextSize = 10;

// One line; the kit's style cuts it with an ellipsis and shows it whole as tooltip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString &text, QColor color)
    {
        QFont f = font();
        f.setPixelSize(kTextSize);
        setFont(f);
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(color.name()));
        setMinimumWidth(0);
        // With the width hint ignored and no minimum width, a long caption cannot force the track
        // wider; it gets the share its cell's stretch gives it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }
};
} // namespace segmented_detail

BNSegmentedControl::BNSegmentedControl(QVariantList items, Label label, QVariant selected,
                                       std::function<void(const QVariant &)> onChanged, CellBuilder cellBuilder,
                                       int height, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_selected(std::move(selected))
{
    using namespace segmented_detail;
    setFixedHeight(height);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kTrackPadding, kTrackPadding, kTrackPadding, kTrackPadding);
    row->setSpacing(0);
    bool built = false;
    for (int i = 0; i < m_items.size(); ++i) {
        const QVariant item = m_items.at(i);
        const bool selectedCell = isCellSelected(i);
        QWidget *content = cellBuilder ? cellBuilder(item) : nullptr;
        built = built || content;
        if (!content) {
            auto *caption = new ElidedLabel(label ? label(item) : item.toString(),
                                            QColor::fromRgba(selectedCell ? kSelectedText : kText));
            m_captions << caption;
            content = caption;
        }
        auto *padded = new QWidget;
        auto *box = new QVBoxLayout(padded);
        box->setContentsMargins(kCellPadding, kCellPadding, kCellPadding, kCellPadding);
        box->addWidget(content);
        // An unselected cell is filled with the track's own colour and so blends into it; only the
        // selected one stands out, in white.
        BNBoxDecoration fill{selectedCell ? QColor(Qt::white) : QColor::fromRgba(kTrackColor), kCellRadius, std::nullopt,
                             std::nullopt};
        auto *cell = new BNClick(padded, [onChanged, item] {
            // Reported also when the item is already the selected one.
            if (onChanged)
                onChanged(item);
        }, BNClickOptions{kCellRadius, fill, std::nullopt});
        // Equal shares to begin with; the loop at the end replaces them by caption widths when no
        // view was built.
        row->addWidget(cell, 1);
        m_cells << cell;
    }
    // One built view is enough to keep equal cells: the empty list also makes resizeEvent() return
    // early, so captions beside built views stay at the usual size.
    if (built) {
        m_captions.clear();
        return;
    }
    // A long caption beside short ones takes the room they leave.
    for (int i = 0; i < m_captions.size(); ++i)
        row->setStretchFactor(m_cells.at(i),
                              m_captions.at(i)->fontMetrics().horizontalAdvance(m_captions.at(i)->text()) +
                                  2 * kCellPadding);
}

void BNSegmentedControl::resizeEvent(QResizeEvent *event)
{
    using namespace segmented_detail;
    QWidget::resizeEvent(event);
    if (m_captions.isEmpty())
        return;
    // The size at which every caption fits its share of the track, between the usual size and a floor.
    qreal needed = 0;
    // Measured at the usual size, not at the one now set, so that captions shrunk in a narrow
    // track grow back when it widens.
    QFont font = m_captions.first()->font();
    font.setPixelSize(kTextSize);
    const QFontMetricsF metrics(font);
    for (const QLabel *caption : std::as_const(m_captions))
        needed += metrics.horizontalAdvance(caption->text());
    const qreal room = width() - 2 * kTrackPadding - m_captions.size() * 2 * kCellPadding;
    // For example, a 200-wide track with three captions has 200 - 4 - 30 = 166 of room; captions
    // measuring 180 give 12 * 166 / 180 = 11.07, so size 11. A result under 10, even from negative
    // room, becomes 10.
    const int size = needed <= room || needed <= 0
                         ? kTextSize
                         : std::max(kSmallestTextSize, int(std::floor(kTextSize * room / needed)));
    font.setPixelSize(size);
    for (QLabel *caption : std::as_const(m_captions)) {
        if (caption->font().pixelSize() != size)
            caption->setFont(font);
    }
}

bool BNSegmentedControl::isCellSelected(int index) const
{
    // Compares by value, so equal items are all drawn as selected. An invalid m_selected selects
    // nothing, and an index out of range is simply not selected.
    return index >= 0 && index < m_items.size() && m_selected.isValid() && m_items.at(index) == m_selected;
}

void BNSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(rect(), segmented_detail::kTrackRadius, segmented_detail::kTrackRadius);
    painter.fillPath(track, QColor::fromRgba(kTrackColor));
}
