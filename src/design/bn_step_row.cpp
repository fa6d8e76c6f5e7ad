/*
 * Fills a box with one row of field, optional unit and arrow column, and returns the arrows so
 * that the caller can reach them. The layout is installed on the box itself, which must not have
 * one yet.
 */
#include "design/bn_step_row.h"

#include "design/bn_button.h"
#include "design/bn_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

BNButton *arrow(const char *image, std::function<void()> onTap)
{
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.icon = QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(image));
    options.iconSize = {14, 11};
    options.width = 14;
    options.height = 11;
    // Without these colours transparent, a background could show behind the small arrow on hover
    // or press.
    options.hoverColor = Qt::transparent;
    options.pressedColor = Qt::transparent;
    options.cursor = Qt::PointingHandCursor;
    return new BNButton(options);
}

} // namespace

BNStepRow::Arrows BNStepRow::layOut(QWidget *box, BNTextField *field, const Options &options)
{
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(options.margins);
    row->setSpacing(options.spacing);
    row->addWidget(field, 1);
    if (!options.unit.isEmpty()) {
        auto *unit = new QLabel(options.unit);
        unit->setObjectName(QStringLiteral("unit"));
        unit->setStyleSheet(QStringLiteral("color: #858585; font-size: 12px;"));
        unit->setContentsMargins(0, 0, 3, 0);
        row->addWidget(unit);
    }
    // Copied into both handlers, as the options may be gone by the time of a tap. It must hold a
    // function, since the arrows call it directly.
    const auto onStep = options.onStep;
    const Arrows arrows{arrow("arrow_data_up.png", [onStep] { onStep(true); }),
                        arrow("arrow_data_down.png", [onStep] { onStep(false); })};
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(options.arrowGap);
    // This stretch and the one below keep the arrows together at mid-height.
    column->addStretch(1);
    column->addWidget(arrows.up);
    column->addWidget(arrows.down);
    column->addStretch(1);
    row->addLayout(column);
    return arrows;
}
