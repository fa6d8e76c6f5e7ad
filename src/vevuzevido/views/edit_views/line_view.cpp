/*
 * Builds the property panel for the selected lines and works out its title and the size limits in
 * the display unit. Each build fills the boxes from the node that infoNode returns and gives them
 * callbacks holding their own copy of the selection. While a value changes, the callbacks write it
 * through PathEdits; on commit they hand it to commitNumber with the node's current value.
 */
#include "vevuzevido/views/edit_views/line_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/path_edits.h"
#include "vevuzevido/views/edit_views/path_stroke_rows.h"

#include <limits>

std::optional<QString> LineView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    return MvLineNode::defLabel();
}

QSizeF LineView::minSize() const
{
    const auto info = infoNode();
    // Both results are in canvas points, so the return line converts them to the display unit the
    // length box shows.
    const QSizeF points = info ? info->minBundleSize() : QSizeF(controller->unitScale, controller->unitScale);
    return {MvEditorUnits::ptToType(*controller, points.width()), MvEditorUnits::ptToType(*controller, points.height())};
}

QSizeF LineView::maxSize() const
{
    if (infoNode())
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    const QSizeF label = controller->canvasSize;
    return {MvEditorUnits::ptToType(*controller, label.width()), MvEditorUnits::ptToType(*controller, label.height())};
}

void LineView::buildChildren(EditRows &rows)
{
    const PathEdits::Lines lines = PathEdits::Lines::of(controller, adapter);
    const auto info = lines.infoNode();
    const LabelUnit &unit = controller->unit;
    const bool vertical = info && info->orientation == LvLineOrientation::vertical;

    auto *first = rows.row<EditRowGroup>(QStringLiteral("angle_length"));
    EditRows &parts = first->rows();
    parts.begin();
    EditNumberBoxArgs angle;
    angle.title = osTr(QStringLiteral("shape_angle"));
    angle.minimum = 0;
    angle.maximum = PathEdits::kMaxAngle;
    angle.unit = QStringLiteral("°");
    angle.value = info ? info->angle : 0;
    angle.onChange = [lines](FluentNumberBox::Value v) { PathEdits::setAngle(lines, v); };
    angle.onCommit = [lines](FluentNumberBox::Value v) {
        // The node is looked up again at commit, since the info read during the build may be out
        // of date by then; with no node left, nullopt is passed.
        const auto node = lines.alive().infoNode();
        return lines.commitNumber(v, node ? std::optional<double>(node->angle) : std::nullopt);
    };
    parts.row<EditNumberBox>(QStringLiteral("angle"), 0, 1)->configure(angle);
    EditNumberBoxArgs length;
    length.title = osTr(QStringLiteral("shape_length"));
    const QSizeF low = minSize();
    const QSizeF high = maxSize();
    // A vertical line takes its bounds from the heights, others from the widths. Without a line,
    // vertical is false and the widths apply.
    length.minimum = vertical ? low.height() : low.width();
    const double top = vertical ? high.height() : high.width();
    // maxSize returns infinity while a line is selected, and the box's maximum then stays at its
    // default.
    if (std::isfinite(top))
        length.maximum = top;
    length.unit = unit.name();
    length.smallChange = unit.smallChange;
    length.largeChange = unit.largeChange;
    length.precision = unit.precision;
    // A local pointer lets the lambda capture the controller instead of the view, so the
    // controller must outlive the callbacks that use it.
    MivoraController *owner = controller;
    const auto shownLength = [owner](const MvLineNode &line) {
        return MvEditorUnits::ptToType(*owner, PathEdits::lengthOf(line));
    };
    length.value = info ? shownLength(*info) : 0;
    length.onChange = [lines](FluentNumberBox::Value v) { PathEdits::setLength(lines, v); };
    length.onCommit = [lines, shownLength](FluentNumberBox::Value v) {
        const auto node = lines.alive().infoNode();
        return lines.commitNumber(v, node ? std::optional<double>(shownLength(*node)) : std::nullopt);
    };
    auto *lengthBox = parts.row<EditNumberBox>(QStringLiteral("length"), kColumnGap, 1);
    lengthBox->setObjectName(QStringLiteral("shape_length"));
    lengthBox->configure(length);
    parts.end();

    // The braces fill Writers by position: type, thickness, colour. Without a line the first
    // style, index 0, is shown.
    PathStrokeRows::build<MvLineNode>(rows, lines, info ? int(info->type) : 0,
                                      {PathEdits::setLineType, PathEdits::setLineThickness, PathEdits::setLineColor});
}
