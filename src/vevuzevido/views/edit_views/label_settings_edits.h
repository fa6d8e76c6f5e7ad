// What the label settings panel writes into the editor controller: presets, shape, size, columns and
// background. Each change is one undo step (a run of typed or stepped values in one box is one step,
// closed when the box commits), and each committed change is told to the host.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "label_document/entity/label_template_shape_entity.h"
#include "label_document/entity/label_unit.h"

#include <QList>

#include <memory>
#include <optional>

class LvImage;
class MivoraController;

class LabelSettingsEdits {
public:
    using Value = FluentNumberBox::Value;
    enum class Side { width, height, diameter };
    // Entries of the shape drop-down.
    enum ShapeIndex { rectangle = 0, circle = 1, custom = 2 };
    static constexpr double kMinLabelMm = 10;
    static constexpr double kMaxLabelMm = 999;
    static constexpr int kMaxColumns = 10;
    static constexpr QRgb kCustomBackground = 0xFFFFFFFF;

    static bool isInch(const LabelUnit &unit) { return unit.type == MvUnitType::inch; }
    // Decimals of the size boxes.
    static int precision(const LabelUnit &unit) { return isInch(unit) ? 2 : 0; }
    static double minLabelSize(const LabelUnit &unit);
    static double maxLabelSize(const LabelUnit &unit);
    static double minColumnSpace() { return 0; }

    // The presets of the current shape; none with the editor's own button delegate.
    static QList<LabelTemplateShapeEntity> currentList(const MivoraController &controller);
    static QList<LabelTemplateShapeEntity> presets(const MivoraController &controller, bool circular);
    static std::optional<LabelTemplateShapeEntity> getSelectSpecification(const MivoraController &controller);
    static ShapeIndex selectedShapeIndex(const MivoraController &controller);

    // A side of the label in the display unit at the size boxes' decimals.
    static double shownSide(const MivoraController &controller, Side side);
    // The column spacing in the display unit.
    static double shownColumnSpacing(const MivoraController &controller);

    static void changeSize(MivoraController &controller, Side side, Value value);
    // Refreshes the fit scale, applies a changed value or answers the current one for an emptied box,
    // then tells the host.
    static Value commitSize(MivoraController &controller, Side side, Value value);
    static void changeColumnCount(MivoraController &controller, Value value);
    static Value commitColumnCount(MivoraController &controller, Value value);
    static void changeColumnSpacing(MivoraController &controller, Value value);
    static Value commitColumnSpacing(MivoraController &controller, Value value);

    // The radio buttons; the one already on does nothing.
    static void chooseCircular(MivoraController &controller, bool circular);
    static void chooseShape(MivoraController &controller, int index);
    static void chooseSpecification(MivoraController &controller, const LabelTemplateShapeEntity &entry);
    // A live change: the colours met while dragging in the picker are one step, which the picker's
    // closing ends (MivoraController::endLiveChange).
    static void setBackgroundColor(MivoraController &controller, const QColor &color);
    static void removeBackgroundImage(MivoraController &controller);
    // Lets the host pick a background picture; once its bytes are loaded the host is told, so it can
    // keep them with the template.
    static void changeBackgroundImage(MivoraController &controller);

    // A network picture for a preset's address, none for anything but an http(s) address.
    static std::shared_ptr<LvImage> _getBackgroundImage(const QString &address);
    // The host's templateSettingsChange, skipped with the editor's own delegate.
    static void notifyHost(MivoraController &controller);
};
