/*
 * Builds the label settings panel from the controller's current state: shape and preset, size,
 * columns and background. Values are read through LabelSettingsEdits in the display unit, and the
 * controls write back through the same class, so this code holds no label state of its own.
 * Drop-downs, radio buttons and background buttons are made anew as the build count changes, while
 * number boxes keep their row and are only reconfigured. Callbacks guard the controller with a
 * QPointer because they can fire after it is gone.
 */
#include "vevuzevido/views/edit_views/label_settings_view.h"

#include "design/custom_radio_button.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_image.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/state/mv_utils.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_flow_row.h"
#include "vevuzevido/views/edit_views/edit_options.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_color_picker.h"
#include "ostrel/locale_marks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace label_settings_view_detail {

using Edits = LabelSettingsEdits;
using Value = Edits::Value;
constexpr int kSwatch = 16;
constexpr int kIcon = 12;
// The delete icon is 12 pixels wide and stands 8 pixels from the edge, which takes 20 of the 26
// pixels that the file name leaves free on the right.
constexpr int kDeleteInset = 26;

QString hint(const QString &middle)
{
    return LocaleMarks::editor().hint(middle);
}

// A preset written as width*height and the unit.
QString specificationText(const MivoraController &controller, const LabelTemplateShapeEntity &entry)
{
    // Preset sizes are stored in millimetres. With inches shown, 50 x 30 mm is written with two
    // decimals as 1.97 and 1.18; millimetres are written without decimals.
    return MvEditorUnits::mmToTypeUnitSize(controller, Edits::isInch(controller.unit) ? 2 : 0, entry.width, entry.height);
}

BNTextStyle textStyle()
{
    // Takes the shared content style and changes the size only, so font and colour follow the
    // other panels.
    BNTextStyle style = EditBaseFrame::contentStyle();
    style.size = 12;
    return style;
}

LabelButtonOptions buttonBase()
{
    // The common look of the two background buttons. Each caller still has to add its icon or text
    // and the press handler.
    LabelButtonOptions options;
    options.color = MivoraTheme::instance().panelBackgroundColor;
    options.radius = 4;
    options.height = EditOptions::kControlHeight;
    options.textStyle = textStyle();
    options.maxLines = 1;
    return options;
}

} // namespace label_settings_view_detail

std::optional<QString> LabelSettingsView::title() const
{
    return osTr(QStringLiteral("tbar_label_set"));
}

QStringList LabelSettingsView::templateShapes()
{
    // The order has to match LabelSettingsEdits::ShapeIndex: the panel picks the shown text by
    // that index, and the drop-down passes the chosen position straight to chooseShape.
    return {osTr(QStringLiteral("label_rectangle")), osTr(QStringLiteral("label_circular")),
            osTr(QStringLiteral("label_custom"))};
}

EditNumberBox *LabelSettingsView::numberRow(EditRows &rows, const QString &key, int gap, int stretch,
                                            const QString &title, const QString &hint, const EditNumberBoxArgs &args)
{
    // The key is fixed, so a later build can find the same row again. Together with the reuse of
    // its box below, this keeps the field alive while its own changes cause rebuilds.
    auto *row = rows.row<EditOptions>(key, gap, stretch);
    // The cast gives null for a new row that has no number box yet, and only then is one made.
    auto *box = qobject_cast<EditNumberBox *>(row->control());
    if (!box)
        box = new EditNumberBox;
    box->setObjectName(key);
    box->configure(args);
    // The height is taken after the box has its arguments, since its size hint can depend on them.
    // It does not go below the common control height, but a taller box gets the room it asks for.
    row->configure(title, hint, box, std::max(EditOptions::kControlHeight, box->sizeHint().height()));
    return box;
}

void LabelSettingsView::buildChildren(EditRows &rows)
{
    using namespace label_settings_view_detail;
    // The plain pointer serves the reads during this build; the guarded one is what the stored
    // callbacks capture.
    MivoraController *owner = controller;
    QPointer<MivoraController> live(controller);
    const LabelUnit &unit = owner->unit;
    const int precision = Edits::precision(unit);
    const QString unitName = unit.name();
    // The list, the selected preset and the shape index all come from the same controller state,
    // so the two drop-downs agree within one build.
    const auto list = Edits::currentList(*owner);
    const auto selected = Edits::getSelectSpecification(*owner);
    const int shapeIndex = Edits::selectedShapeIndex(*owner);

    // 1, 2: preset shape and specification.
    auto *shape = rows.row<EditOptions>(fresh(QStringLiteral("label_size")));
    auto *shapeBox = new EditDropdownButton;
    shapeBox->setObjectName(QStringLiteral("label_size"));
    // The index from selectedShapeIndex picks the text, so a label that matches no preset shows
    // the custom entry even when it is circular.
    shapeBox->configure({QString(), templateShapes().value(shapeIndex), templateShapes(),
                         [live](int index) {
                             if (live)
                                 Edits::chooseShape(*live, index);
                         },
                         std::nullopt, false});
    shape->configure(osTr(QStringLiteral("label_size")), QString(), shapeBox);
    // The second drop-down appears only while a preset is selected; a custom label has no
    // specification to show.
    if (selected && !list.isEmpty()) {
        QStringList items;
        for (const LabelTemplateShapeEntity &entry : list)
            items << specificationText(*owner, entry);
        auto *specification = new EditDropdownButton;
        specification->setObjectName(QStringLiteral("specification"));
        // The callback captures its own copy of the list, so a position always refers to the
        // entries the user saw, even if the host would now return others. The range check covers
        // positions outside it.
        specification->configure({QString(), specificationText(*owner, *selected), items,
                                  [live, list](int index) {
                                      if (live && index >= 0 && index < list.size())
                                          Edits::chooseSpecification(*live, list[index]);
                                  },
                                  std::nullopt, false});
        rows.row<EditOptions>(fresh(QStringLiteral("specification")), 8)
            ->configure(QString(), QString(), specification, EditOptions::kControlHeight, {}, {});
    }

    // 3: shape radio buttons.
    auto *radios = new QWidget;
    auto *radioLine = new QHBoxLayout(radios);
    radioLine->setContentsMargins(0, 0, 0, 0);
    radioLine->setSpacing(kRadioGap);
    // False comes first, which puts the rectangle on the left and the circle on the right.
    for (const bool circular : {false, true}) {
        auto *radio = new LabelRadioButton(owner->circular == circular,
                                           [live, circular](bool on) {
                                               // Only the button being switched on acts; the other
                                               // one going off must not cause a second change.
                                               if (live && on)
                                                   Edits::chooseCircular(*live, circular);
                                           },
                                           osTr(QString::fromLatin1(circular ? "label_circular" : "label_rectangle")));
        // The untranslated key serves as the object name, so it stays the same in every language.
        radio->setObjectName(QString::fromLatin1(circular ? "label_circular" : "label_rectangle"));
        radioLine->addWidget(radio);
    }
    radioLine->addStretch(1);
    rows.row<EditOptions>(fresh(QStringLiteral("label_shape")), kRowGap)
        ->configure(osTr(QStringLiteral("label_shape")), QString(), radios);

    // 4: size.
    const QString sizeHint = hint(osTr(QStringLiteral("label_size_max"))
                                  + QString::number(Edits::maxLabelSize(unit), 'f', precision) + unitName);
    // The outer lambda captures locals by reference and must not outlive this build. The callbacks
    // it stores capture only the guarded pointer and the side by value, so they can.
    const auto sizeArgs = [&](Edits::Side side) {
        EditNumberBoxArgs args;
        args.value = Edits::shownSide(*owner, side);
        args.minimum = Edits::minLabelSize(unit);
        args.maximum = Edits::maxLabelSize(unit);
        args.smallChange = unit.smallChange;
        args.largeChange = unit.largeChange;
        args.precision = precision;
        args.unit = unitName;
        // Sizes without decimals occur when the unit is not inches, and the box then gets a hint
        // about whole numbers.
        if (precision == 0)
            args.wholeNumbersHint = osTr(QStringLiteral("label_whole_mm"));
        args.onChange = [live, side](Value v) {
            if (live)
                Edits::changeSize(*live, side, v);
        };
        // A commit answers with the value to show in an emptied box. If the controller is gone
        // there is nothing to show and the answer is empty.
        args.onCommit = [live, side](Value v) { return live ? Edits::commitSize(*live, side, v) : Value(); };
        return args;
    };
    // A circle has one box that sets both sides, a rectangle has one for each. The keys differ, so
    // a diameter box is not reused as a width box.
    if (owner->circular) {
        numberRow(rows, QStringLiteral("label_diameter"), kRowGap, 0, osTr(QStringLiteral("label_diameter")), sizeHint,
                  sizeArgs(Edits::Side::diameter));
    } else {
        numberRow(rows, QStringLiteral("label_width"), kRowGap, 0, osTr(QStringLiteral("label_width")), sizeHint,
                  sizeArgs(Edits::Side::width));
        numberRow(rows, QStringLiteral("label_height"), kRowGap, 0, osTr(QStringLiteral("label_height")), sizeHint,
                  sizeArgs(Edits::Side::height));
    }

    // 5, 6: columns.
    EditNumberBoxArgs columns;
    columns.value = owner->columnCount;
    // The box works within the same 1 to 10 that changeColumnCount clamps to, so a value accepted
    // here is not altered there.
    columns.minimum = 1;
    columns.maximum = Edits::kMaxColumns;
    columns.integer = true;
    columns.smallChange = 1;
    columns.largeChange = 1;
    columns.precision = 0;
    columns.onChange = [live](Value v) {
        if (live)
            Edits::changeColumnCount(*live, v);
    };
    columns.onCommit = [live](Value v) { return live ? Edits::commitColumnCount(*live, v) : Value(); };
    // The limit follows the caption "Columns" without a noun of its own, which would need the number's plural.
    numberRow(rows, QStringLiteral("label_column"), kRowGap, 0, osTr(QStringLiteral("label_column")),
              hint(osTr(QStringLiteral("label_column_max")) + QString::number(Edits::kMaxColumns)), columns);
    // Spacing matters only between columns, so the row is left out for a single one. Raising the
    // count from 1 to 2 brings it in with the next build.
    if (owner->columnCount > 1) {
        EditNumberBoxArgs spacing;
        spacing.value = Edits::shownColumnSpacing(*owner);
        spacing.minimum = Edits::minColumnSpace();
        // The upper limit is the smallest label size, 10 mm or 0.39 in, and the hint below prints
        // the same number.
        spacing.maximum = Edits::minLabelSize(unit);
        // An inch is much longer than a millimetre, so its steps are smaller: 0.01 and 0.1 in
        // against 0.1 and 1 mm.
        spacing.smallChange = Edits::isInch(unit) ? 0.01 : 0.1;
        spacing.largeChange = Edits::isInch(unit) ? 0.1 : 1;
        // Spacing uses the unit's own precision and not that of the size boxes, which would allow
        // no fraction of a millimetre.
        spacing.precision = unit.precision;
        spacing.unit = unitName;
        spacing.onChange = [live](Value v) {
            if (live)
                Edits::changeColumnSpacing(*live, v);
        };
        spacing.onCommit = [live](Value v) { return live ? Edits::commitColumnSpacing(*live, v) : Value(); };
        numberRow(rows, QStringLiteral("label_column_space"), kRowGap, 0, osTr(QStringLiteral("label_column_space")),
                  hint(osTr(QStringLiteral("label_size_max")) + MvUnitUtil::numberText(Edits::minLabelSize(unit))
                       + unitName),
                  spacing);
    }

    // 7: background; the colour and the picture side by side where both read whole, else one under the other.
    auto *background = new EditFlowRow(kColumnGap);
    QBoxLayout *line = background->line();
    line->addWidget(backgroundColorButton(), 1);
    line->addWidget(backgroundImageButton(), 1);
    // The row may put its two buttons one under the other, so it gets a free height instead of the
    // fixed control height.
    rows.row<EditOptions>(fresh(QStringLiteral("label_print")), kRowGap)
        ->configure(osTr(QStringLiteral("label_print")), hint(osTr(QStringLiteral("label_background_no_print"))),
                    background, EditOptions::kFreeHeight);
}

QWidget *LabelSettingsView::backgroundColorButton()
{
    using namespace label_settings_view_detail;
    QPointer<MivoraController> live(controller);
    // Read once per build and copied into the button and the picker, so a newly picked colour
    // reaches the swatch with the next build. An unset colour is shown as the custom background.
    const QColor color = controller->backgroundColor.value_or(QColor::fromRgba(Edits::kCustomBackground));
    auto *target = new CustomFlyoutTargetBuilder(
        [color, live](CustomFlyoutTargetBuilder &target) -> QWidget * {
            LabelButtonOptions options = buttonBase();
            QPixmap swatch(kSwatch, kSwatch);
            // A new pixmap has undefined content; clearing it first keeps the corners outside the
            // rounded square transparent.
            swatch.fill(Qt::transparent);
            {
                // The painter lives in its own block so that it has finished with the pixmap
                // before the pixmap is copied into the options.
                QPainter painter(&swatch);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QColor::fromRgba(0xFFDDDDDD));
                painter.setBrush(color);
                // The half pixel offset centres the one pixel outline on whole pixels: the
                // rectangle runs from 0.5 to 15.5 and its line fills 0 to 16 without being cut.
                painter.drawRoundedRect(QRectF(0.5, 0.5, kSwatch - 1, kSwatch - 1), 2, 2);
            }
            options.icon = swatch;
            options.spacing = 6;
            options.text = MvUtils::colorToHex(color);
            // The handler is stored in the button, so it refers to the flyout target through a
            // guarded pointer and does nothing once the target is gone.
            QPointer<CustomFlyoutTargetBuilder> anchor(&target);
            options.onPressed = [anchor, live, color] {
                if (!anchor)
                    return;
                ShowFlyoutParams params;
                params.placementMode = FlyoutPlacementMode::left;
                params.builder = [live, color](FlyoutOverlay *) -> QWidget * {
                    // Each colour met in the picker is written at once as part of a live run, and
                    // the run stays open until the flyout closes.
                    return new LabelColorPicker({color, [live](QColor picked, const QString &) {
                                                     if (live)
                                                         Edits::setBackgroundColor(*live, picked);
                                                 }});
                };
                // The panel may be rebuilt while the picker is open; the controller outlives it.
                if (live) {
                    // Closing the flyout ends the live run, so the colours tried become one undo
                    // step. The controller is the context, so the continuation is tied to its
                    // lifetime and not to that of this panel.
                    anchor->showFlyout(params).then(live.data(), [live](const QVariant &) {
                        if (live)
                            live->endLiveChange();
                    });
                }
            };
            auto *button = new LabelButton(options);
            auto *arrow = new QLabel;
            arrow->setPixmap(EditIcons::pixmap(QStringLiteral("ic_drop_down"), kIcon));
            // The layout sits on the button itself and makes the arrow its child; the stretch
            // pushes it to the right, 10 pixels from the edge.
            auto *place = new QHBoxLayout(button);
            place->setContentsMargins(0, 0, 10, 0);
            place->addStretch(1);
            place->addWidget(arrow);
            return button;
        },
        {});
    target->setObjectName(QStringLiteral("background_color"));
    return target;
}

QWidget *LabelSettingsView::backgroundImageButton()
{
    using namespace label_settings_view_detail;
    QPointer<MivoraController> live(controller);
    const auto image = controller->backgroundImage;
    LabelButtonOptions options = buttonBase();
    // The same handler serves both forms of the button: it adds a picture when there is none and
    // replaces the present one otherwise.
    options.onPressed = [live] {
        if (live)
            Edits::changeBackgroundImage(*live);
    };
    // Without a picture the button invites to add one and has no delete cross, so it returns
    // early.
    if (!image) {
        options.icon = EditIcons::pixmap(QStringLiteral("ic_img_add"), kIcon);
        options.text = osTr(QStringLiteral("label_background_add"));
        options.spacing = 4;
        auto *button = new LabelButton(options);
        button->setObjectName(QStringLiteral("background_image"));
        return button;
    }
    // The name is preferred, then the path; with neither, the button stays without text but can
    // still be pressed.
    options.text = image->name.value_or(image->path.value_or(QString()));
    options.textAlign = Qt::AlignLeft;
    options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The wide right padding ends the text before the cross, so a long file name does not run
    // underneath it.
    options.contentPadding = {10, 0, kDeleteInset, 0};
    auto *button = new LabelButton(options);
    button->setObjectName(QStringLiteral("background_image"));
    LabelButtonOptions remove;
    remove.icon = EditIcons::pixmap(QStringLiteral("ic_img_delete"), kIcon);
    remove.onPressed = [live] {
        if (live)
            Edits::removeBackgroundImage(*live);
    };
    // The cross is a child of the picture button: it is deleted together with it and has its own
    // handler, so removing the picture is separate from changing it.
    auto *cross = new LabelButton(remove, button);
    cross->setObjectName(QStringLiteral("background_image_delete"));
    auto *place = new QHBoxLayout(button);
    place->setContentsMargins(0, 0, 8, 0);
    place->addStretch(1);
    place->addWidget(cross);
    return button;
}
