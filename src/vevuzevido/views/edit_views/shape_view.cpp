/*
 * Builds the property panel for selected shapes: a first row with the corner box and fill
 * drop-down, then the outline rows from PathStrokeRows. Values are read from the info node, and
 * callbacks write to the whole selection through PathEdits. The corner box depends on the type of
 * the info node alone.
 */
#include "vevuzevido/views/edit_views/shape_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/path_edits.h"
#include "vevuzevido/views/edit_views/path_stroke_rows.h"

std::optional<QString> ShapeView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    // The default label depends on the shape type, so without a node the title is an empty string.
    if (info && adapter)
        return MvShapeAdapter::getDefLabel(info->type);
    return QString();
}

void ShapeView::buildChildren(EditRows &rows)
{
    const PathEdits::Shapes shapes = PathEdits::Shapes::of(controller, adapter);
    const auto info = shapes.infoNode();

    auto *first = rows.row<EditRowGroup>(QStringLiteral("corner_fill"));
    EditRows &parts = first->rows();
    parts.begin();
    // hasCorners is false for a null node, which is why info can be dereferenced inside this block
    // without another check.
    if (PathEdits::hasCorners(info.get())) {
        EditNumberBoxArgs corner;
        corner.title = osTr(QStringLiteral("shape_radian"));
        corner.minimum = 0;
        corner.maximum = PathEdits::kMaxRounded;
        corner.unit = QStringLiteral("°");
        corner.value = info->rounded;
        corner.onChange = [shapes](FluentNumberBox::Value v) { PathEdits::setRounded(shapes, v); };
        corner.onCommit = [shapes](FluentNumberBox::Value v) {
            const auto node = shapes.alive().infoNode();
            return shapes.commitNumber(v, node ? std::optional<double>(node->rounded) : std::nullopt);
        };
        parts.row<EditNumberBox>(QStringLiteral("corner"), 0, 1)->configure(corner);
    }
    EditDropdownButtonArgs fill;
    fill.title = osTr(QStringLiteral("shape_fill"));
    fill.items = {osTr(QStringLiteral("fill_none")), osTr(QStringLiteral("fill_fill"))};
    // The condition groups as (info && info->fill) ? 1 : 0, so an empty selection shows the first
    // entry, no fill. These positions match the index setFill receives.
    fill.value = fill.items[info && info->fill ? 1 : 0];
    fill.onChanged = [shapes](int index) { PathEdits::setFill(shapes, index); };
    // The column gap is needed only when the corner box stands to the left; otherwise the
    // drop-down starts the row with gap 0.
    parts.row<EditDropdownButton>(QStringLiteral("fill"), PathEdits::hasCorners(info.get()) ? kColumnGap : 0, 1)
        ->configure(fill);
    parts.end();

    PathStrokeRows::build<MvShapeNode>(rows, shapes, info ? int(info->lineType) : 0,
                                       {PathEdits::setShapeLineType, PathEdits::setShapeThickness,
                                        PathEdits::setShapeColor});
}
