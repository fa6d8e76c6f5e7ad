#include "design/bn_segmented_control.h"

#include "design/bn_click.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace segmented_detail {
constexpr int kTrackPadding = 2;
constexpr qreal kTrackRadius = 5;
constexpr int kCellPadding = 5;
constexpr qreal kCellRadius = 4;
constexpr int kTextSize = 12;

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
    for (int i = 0; i < m_items.size(); ++i) {
        const QVariant item = m_items.at(i);
        const bool selectedCell = isCellSelected(i);
        QWidget *content = cellBuilder ? cellBuilder(item) : nullptr;
        if (!content)
            content = new ElidedLabel(label ? label(item) : item.toString(),
                                      QColor::fromRgba(selectedCell ? kSelectedText : kText));
        auto *padded = new QWidget;
        auto *box = new QVBoxLayout(padded);
        box->setContentsMargins(kCellPadding, kCellPadding, kCellPadding, kCellPadding);
        box->addWidget(content);
        BNBoxDecoration fill{selectedCell ? QColor(Qt::white) : QColor::fromRgba(kTrackColor), kCellRadius, std::nullopt,
                             std::nullopt};
        auto *cell = new BNClick(padded, [onChanged, item] {
            // Reported also when the item is already the selected one.
            if (onChanged)
                onChanged(item);
        }, BNClickOptions{kCellRadius, fill, std::nullopt});
        row->addWidget(cell, 1);
        m_cells << cell;
    }
}

bool BNSegmentedControl::isCellSelected(int index) const
{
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
