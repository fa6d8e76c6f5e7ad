/*
 * Builds one tappable row for each label, puts the rows in a scroll area and fixes its own size
 * from the limits and the rows' height. The selected row gets its own fill and text colour and a
 * check mark, and its index is kept in m_marked. A tap only hands the row's index to onChosen: the
 * mark does not move and the list does not close itself, so both are up to the caller.
 */
#include "design/bn_single_picker_widget.h"

#include "design/bn_click.h"
#include "design/bn_icons.h"
#include "design/bn_palette.h"
#include "design/bn_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace picker_list_detail {
constexpr int kPadding = 8;
constexpr int kRowGap = 2;
constexpr int kTextSize = 13;
constexpr QRgb kSelectedFill = 0xFFEBF0FA;
constexpr QRgb kSelectedText = 0xFF3370FF;
constexpr QRgb kText = 0xFF484A4D;
constexpr int kCheckSide = 16;
} // namespace picker_list_detail

BNSinglePickerWidget::BNSinglePickerWidget(const QStringList &labels, std::optional<int> selectedIndex,
                                           std::optional<int> maxWidth, std::optional<int> maxHeight,
                                           std::function<void(int index)> onChosen, QWidget *parent)
    : QWidget(parent)
{
    using namespace picker_list_detail;
    BNPalette::fill(this, Qt::white);
    // The given maximum is used as the width itself, however short the labels are.
    const int width = maxWidth.value_or(kDefaultSide);
    // Unlike the width, this is an upper bound: under a limit of 300, rows needing 180 make the
    // list 180 high and rows needing 450 make it 300.
    const int heightLimit = maxHeight.value_or(kDefaultSide);
    setFixedWidth(width);

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kRowGap);
    for (int i = 0; i < labels.size(); ++i) {
        // An index outside the labels matches no row, and m_marked stays -1.
        const bool selected = selectedIndex && *selectedIndex == i;
        auto *rowView = new QWidget;
        auto *row = new QHBoxLayout(rowView);
        row->setContentsMargins(12, 7, 12, 7);
        auto *text = new QLabel(labels.at(i));
        QFont font = text->font();
        font.setPixelSize(kTextSize);
        text->setFont(font);
        text->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                .arg(QColor::fromRgba(selected ? kSelectedText : kText).name()));
        row->addWidget(text, 1);
        if (selected) {
            auto *check = new QLabel;
            check->setPixmap(BNIcons::checkMark(kCheckSide));
            check->setFixedSize(kCheckSide, kCheckSide);
            row->addWidget(check);
            m_marked = i;
        }
        BNClickOptions options{4, std::nullopt, std::nullopt};
        if (selected)
            options.decoration = BNBoxDecoration{QColor::fromRgba(kSelectedFill), 4, std::nullopt, std::nullopt};
        // The callback and the index are captured by value, since taps come long after the
        // constructor has returned.
        auto *click = new BNClick(rowView, [onChosen, i] {
            if (onChosen)
                onChosen(i);
        }, options);
        column->addWidget(click);
        m_rows << click;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->verticalScrollBar()->setStyleSheet(BNScrollBars::styleSheet());
    // The list must have its layout before this call; from here on the scroll area owns it.
    scroll->setWidget(list);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // As tall as the rows up to the limit, then scrolling.
    setFixedHeight(std::min(heightLimit, list->sizeHint().height()));
}
