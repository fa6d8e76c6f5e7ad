/*
 * Turns the values of the label settings panel into changes of the controller, converting between
 * the display unit and the millimetres it works with. The change functions write while a box is
 * being edited and add to a live run; the matching commit functions write the last value, end the
 * run and tell the host. One-off choices such as a shape or preset add a single undo step instead.
 * A manual change of size or background clears the preset id, and the selected shape is derived
 * from that id.
 */
#include "vevuzevido/views/edit_views/label_settings_edits.h"

#include "ostrel/lv_image.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_host.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/state/mv_utils.h"

#include <QPointer>
#include <QTimer>

namespace label_settings_edits_detail {

// A value typed in the display unit, in millimetres.
double toMm(const MivoraController &controller, double value)
{
    // Inches are rounded to a thousandth of a millimetre: 0.333 in is 8.4582 mm and is stored as
    // 8.458. Millimetres pass through unchanged.
    return LabelSettingsEdits::isInch(controller.unit) ? std::round(value * 25.4 * 1000) / 1000 : value;
}

double widthMm(const MivoraController &controller)
{
    return MvEditorUnits::ptToMM(controller, controller.canvasSize.width());
}

double heightMm(const MivoraController &controller)
{
    return MvEditorUnits::ptToMM(controller, controller.canvasSize.height());
}

bool isSquare(const MivoraController &controller)
{
    // The sides are floating point numbers that may come from unit conversions, so they are
    // compared with a relative tolerance instead of exactly.
    return qFuzzyCompare(controller.canvasSize.width(), controller.canvasSize.height());
}

// Whether a box's value differs from the side it shows, at the decimals it shows.
bool changes(const MivoraController &controller, LabelSettingsEdits::Side side, double value)
{
    using Side = LabelSettingsEdits::Side;
    // Comparing at the shown decimals protects the stored size from rounding. A 50 mm side reads
    // 1.97 in; committing that 1.97 untouched counts as no change, whereas writing it would turn
    // the side into 50.038 mm.
    const double shown = LabelSettingsEdits::shownSide(controller, side);
    const bool same = MvUnitUtil::roundTo(value, LabelSettingsEdits::precision(controller.unit)) == shown;
    // The diameter box shows the width alone. On a canvas of 50 x 30 it reads 50, and entering 50
    // still has to count as a change so that the height becomes 50 too.
    return side == Side::diameter ? !(same && isSquare(controller)) : !same;
}

// Writes the size without recording an undo step, which is left to the caller. Width and height
// each resend the other side as it is, so 60 typed as the width of a 50 x 30 label gives 60 x 30,
// while a diameter sets both.
void apply(MivoraController &controller, LabelSettingsEdits::Side side, double value)
{
    using Side = LabelSettingsEdits::Side;
    const double mm = toMm(controller, value);
    controller.templateShapeId = std::nullopt;
    MivoraTemplateUpdate update;
    update.isReset = false;
    switch (side) {
    case Side::width: update.size = QSizeF(mm, heightMm(controller)); break;
    case Side::height: update.size = QSizeF(widthMm(controller), mm); break;
    case Side::diameter: update.size = QSizeF(mm, mm); break;
    }
    controller.updateTemplate(update);
}

// A preset's background and size, the view fitted to it.
void takePreset(MivoraController &controller, const LabelTemplateShapeEntity &entry, std::optional<bool> circular)
{
    // Callers add the undo step and tell the host afterwards. The circular argument is empty when
    // the entry comes from the list of the current shape.
    controller.templateShapeId = entry.specificationId;
    MivoraTemplateUpdate update;
    update.circular = circular;
    update.quarterTurns = 0;
    update.backgroundColor = entry.backgroundColor;
    update.backgroundImage = LabelSettingsEdits::_getBackgroundImage(entry.backgroundImageUrl);
    // A preset without a usable picture address has to ask for removal explicitly, or the picture
    // of the preset before it could stay.
    update.removeBackgroundImage = !update.backgroundImage;
    update.size = QSizeF(entry.width, entry.height);
    controller.updateTemplate(update);
}

// A manual change of the background: the label is no preset any more. A live change belongs to the run
// of its control, which the control ends.
void updateCustom(MivoraController &controller, const MivoraTemplateUpdate &update, bool live = false)
{
    controller.templateShapeId = std::nullopt;
    controller.updateTemplate(update);
    if (live)
        controller.addLiveChange();
    else
        controller.addChangeStack();
    LabelSettingsEdits::notifyHost(controller);
}

} // namespace label_settings_edits_detail

double LabelSettingsEdits::minLabelSize(const LabelUnit &unit)
{
    // The 10 mm limit becomes 0.39 in, at the two decimals the size boxes show.
    return isInch(unit) ? MvUnitUtil::mmToInch(kMinLabelMm, 2) : kMinLabelMm;
}

double LabelSettingsEdits::maxLabelSize(const LabelUnit &unit)
{
    // The 999 mm limit becomes 39.33 in.
    return isInch(unit) ? MvUnitUtil::mmToInch(kMaxLabelMm, 2) : kMaxLabelMm;
}

QList<LabelTemplateShapeEntity> LabelSettingsEdits::presets(const MivoraController &controller, bool circular)
{
    // Without a configuration or an active host there are no presets, and callers get an empty
    // list.
    const auto host = controller.config ? controller.config->activeHost() : nullptr;
    if (!host)
        return {};
    return host->builderTemplateSizeList(circular);
}

QList<LabelTemplateShapeEntity> LabelSettingsEdits::currentList(const MivoraController &controller)
{
    return presets(controller, controller.circular);
}

std::optional<LabelTemplateShapeEntity> LabelSettingsEdits::getSelectSpecification(const MivoraController &controller)
{
    const QString id = controller.templateShapeId.value_or(QString());
    if (id.isEmpty())
        return std::nullopt;
    // Only the presets of the current shape are searched, so an id that belongs to the other
    // shape's list counts as no selection.
    for (const LabelTemplateShapeEntity &entry : currentList(controller)) {
        if (entry.specificationId == id)
            return entry;
    }
    return std::nullopt;
}

LabelSettingsEdits::ShapeIndex LabelSettingsEdits::selectedShapeIndex(const MivoraController &controller)
{
    // The preset is checked before the shape: a circular label that matches no preset is reported
    // as custom, not as circle.
    if (!getSelectSpecification(controller))
        return custom;
    return controller.circular ? circle : rectangle;
}

double LabelSettingsEdits::shownSide(const MivoraController &controller, Side side)
{
    // The diameter has no value of its own and is read from the width.
    const double points = side == Side::height ? controller.canvasSize.height() : controller.canvasSize.width();
    return MvEditorUnits::ptToType(controller, points, precision(controller.unit));
}

double LabelSettingsEdits::shownColumnSpacing(const MivoraController &controller)
{
    // Spacing in inches has three decimals, one more than the sizes: 3 mm reads 0.118.
    return isInch(controller.unit) ? MvUnitUtil::mmToInch(controller.columnSpacing, 3) : controller.columnSpacing;
}

void LabelSettingsEdits::changeSize(MivoraController &controller, Side side, Value value)
{
    // An empty or unchanged value leaves the canvas, the preset id and the undo run alone.
    if (value && label_settings_edits_detail::changes(controller, side, *value)) {
        label_settings_edits_detail::apply(controller, side, *value);
        controller.addLiveChange();
    }
}

LabelSettingsEdits::Value LabelSettingsEdits::commitSize(MivoraController &controller, Side side, Value value)
{
    controller.updateZoomViewportScale(true);
    // An emptied box still has to close the run its earlier values opened. The returned number is
    // the side as it stands; the host is not told on this path.
    if (!value) {
        controller.endLiveChange();
        return shownSide(controller, side == Side::height ? Side::height : Side::width);
    }
    // The last typed value has usually been applied already, in which case this finds no
    // difference and the commit only closes the run.
    changeSize(controller, side, value);
    controller.endLiveChange();
    notifyHost(controller);
    return std::nullopt;
}

void LabelSettingsEdits::changeColumnCount(MivoraController &controller, Value value)
{
    if (!value)
        return;
    // The fraction is cut off before clamping: 3.7 gives 3, 0 gives 1 and 25 gives 10.
    controller.columnCount = std::clamp(int(*value), 1, kMaxColumns);
    controller.notifyListeners();
    controller.addLiveChange();
}

LabelSettingsEdits::Value LabelSettingsEdits::commitColumnCount(MivoraController &controller, Value value)
{
    if (!value) {
        controller.endLiveChange();
        return double(controller.columnCount);
    }
    changeColumnCount(controller, value);
    controller.endLiveChange();
    notifyHost(controller);
    return std::nullopt;
}

void LabelSettingsEdits::changeColumnSpacing(MivoraController &controller, Value value)
{
    if (!value)
        return;
    // The controller keeps the spacing in millimetres whatever unit is shown.
    controller.columnSpacing = label_settings_edits_detail::toMm(controller, *value);
    controller.notifyListeners();
    controller.addLiveChange();
}

LabelSettingsEdits::Value LabelSettingsEdits::commitColumnSpacing(MivoraController &controller, Value value)
{
    if (!value) {
        controller.endLiveChange();
        return shownColumnSpacing(controller);
    }
    changeColumnSpacing(controller, value);
    controller.endLiveChange();
    notifyHost(controller);
    return std::nullopt;
}

void LabelSettingsEdits::chooseCircular(MivoraController &controller, bool circular)
{
    if (controller.circular == circular)
        return;
    // The preset id is not touched here; selectedShapeIndex then looks it up among the presets of
    // the new shape.
    MivoraTemplateUpdate update;
    update.circular = circular;
    controller.updateTemplate(update);
    controller.addChangeStack();
    notifyHost(controller);
}

void LabelSettingsEdits::chooseShape(MivoraController &controller, int index)
{
    // Compared with the derived index and not with the circular flag, so a custom circular label
    // can still pick the circle entry and receive its first preset.
    if (index == selectedShapeIndex(controller))
        return;
    if (index == rectangle || index == circle) {
        const auto list = presets(controller, index == circle);
        // Leaving before anything is written means that a shape without presets adds no undo step
        // and no call to the host.
        if (list.isEmpty())
            return;
        label_settings_edits_detail::takePreset(controller, list.first(), index == circle);
    } else {
        // Custom keeps size and shape and resets only the background. The fields are written
        // directly instead of through updateTemplate, so the listeners have to be notified here.
        controller.templateShapeId = std::nullopt;
        controller.backgroundColor = QColor::fromRgba(kCustomBackground);
        controller.backgroundImage = nullptr;
        controller.notifyListeners();
    }
    controller.addChangeStack();
    notifyHost(controller);
}

void LabelSettingsEdits::chooseSpecification(MivoraController &controller, const LabelTemplateShapeEntity &entry)
{
    if (controller.templateShapeId && *controller.templateShapeId == entry.specificationId)
        return;
    label_settings_edits_detail::takePreset(controller, entry, std::nullopt);
    controller.addChangeStack();
    notifyHost(controller);
}

void LabelSettingsEdits::setBackgroundColor(MivoraController &controller, const QColor &color)
{
    label_settings_edits_detail::updateCustom(controller, {.backgroundColor = color}, true);
}

void LabelSettingsEdits::removeBackgroundImage(MivoraController &controller)
{
    label_settings_edits_detail::updateCustom(controller, {.removeBackgroundImage = true});
}

void LabelSettingsEdits::changeBackgroundImage(MivoraController &controller)
{
    const auto host = controller.config ? controller.config->activeHost() : nullptr;
    if (!host)
        return;
    // The host answers later, possibly after the controller is gone, so the lambdas hold a guarded
    // pointer instead of the reference.
    QPointer<MivoraController> owner(&controller);
    host->onPressedChangeBackgroundImage(controller).then(&controller, [owner](bool installed) {
        if (!installed || !owner || !owner->backgroundImage)
            return;
        // The picture makes the label no preset at once, so the pick is one undo step even before (or
        // without) the bytes loading.
        owner->templateShapeId = std::nullopt;
        owner->addChangeStack();
        owner->backgroundImage->imageBytesLoadComponent([owner](const QByteArray &) {
            if (!owner)
                return;
            owner->templateShapeId = std::nullopt;
            // The listeners are notified from the event loop, after the load callback has
            // returned. With the controller as context, the timer is dropped if the controller is
            // destroyed first.
            QTimer::singleShot(0, owner.data(), [owner] {
                if (owner)
                    owner->notifyListeners();
            });
            // The host hears of the picture here, when the bytes have arrived, and not at the
            // moment of the pick.
            notifyHost(*owner);
        });
    });
}

std::shared_ptr<LvImage> LabelSettingsEdits::_getBackgroundImage(const QString &address)
{
    if (!MvUtils::isUrl(address))
        return nullptr;
    // The second argument is the part after the last slash, so an address ending in
    // "frames/blue.png" gives "blue.png".
    return std::make_shared<LvImage>(address, address.section(QLatin1Char('/'), -1), address, LvImageType::network);
}

void LabelSettingsEdits::notifyHost(MivoraController &controller)
{
    const auto host = controller.config ? controller.config->activeHost() : nullptr;
    if (host)
        host->templateSettingsChange(controller);
}
