/*
 * Builds a padded text row with an optional picture at its right, wrapped in a click area only
 * when there is a tap action. The same text size and spacing serve the width measurement, so a
 * menu can size itself before its rows exist.
 */
#include "views/menus/dialog_info_cell.h"

#include "design/bn_click.h"
#include "views/menus/menu_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtMath>

DialogInfoCell::DialogInfoCell(const QString &title, DialogInfoCellOptions options, QWidget *parent)
    : QWidget(parent), title_(title), options_(std::move(options))
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    // The parameter was moved into options_ above, so only the member may be read from here on.
    row->setContentsMargins(options_.padding);
    row->setSpacing(kSpacing);
    row->addWidget(menu_support::textLabel(title_, kTextSize, textColor()), 1);
    if (!options_.trailing.isNull()) {
        auto *arrow = new QLabel;
        arrow->setPixmap(options_.trailing);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    if (options_.width)
        box->setFixedWidth(*options_.width);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (options_.onTap) {
        click_ = new BNClick(box, options_.onTap);
        outer->addWidget(click_);
    } else {
        outer->addWidget(box);
    }
}

// With padding 8, a 60 pixel title and a 16 pixel picture the width is 8 + 60 + 4 + 16 + 8 = 96;
// without a picture the spacing drops out too.
int DialogInfoCell::naturalWidth(const QString &title, const DialogInfoCellOptions &options)
{
    const QLabel *label = menu_support::textLabel(title, kTextSize, Qt::black);
    const int text = label->fontMetrics().horizontalAdvance(title);
    // The label served only to measure and has no parent that would delete it.
    delete label;
    const int trailing = options.trailing.isNull() ? 0 : kSpacing + qCeil(options.trailing.deviceIndependentSize().width());
    return options.padding.left() + text + trailing + options.padding.right();
}

QColor DialogInfoCell::textColor() const
{
    return options_.textColor.value_or(QColor::fromRgba(kTextColor));
}

bool DialogInfoCell::tap()
{
    if (!options_.onTap)
        return false;
    options_.onTap();
    return true;
}
