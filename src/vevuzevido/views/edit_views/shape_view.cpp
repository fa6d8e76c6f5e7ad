#include "vevuzevido/views/edit_views/shape_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_line_type.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/path_edits.h"

std::optional<QString> ShapeView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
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
    fill.value = fill.items[info && info->fill ? 1 : 0];
    fill.onChanged = [shapes](int index) { PathEdits::setFill(shapes, index); };
    parts.row<EditDropdownButton>(QStringLiteral("fill"), PathEdits::hasCorners(info.get()) ? kColumnGap : 0, 1)
        ->configure(fill);
    parts.end();

    auto *second = rows.row<EditRowGroup>(QStringLiteral("style_thickness"), kRowGap);
    EditRows &style = second->rows();
    style.begin();
    style.row<EditLineType>(QStringLiteral("style"), 0, 1)
        ->configure(
            {info ? int(info->lineType) : 0, [shapes](int index) { PathEdits::setShapeLineType(shapes, index); }, false});
    EditNumberBoxArgs thickness;
    thickness.title = osTr(QStringLiteral("shape_thickness"));
    thickness.minimum = PathEdits::kMinThickness;
    thickness.maximum = PathEdits::kMaxThickness;
    thickness.unit = QStringLiteral("pt");
    thickness.value = info ? info->thickness : PathEdits::kMinThickness;
    thickness.onChange = [shapes](FluentNumberBox::Value v) { PathEdits::setShapeThickness(shapes, v); };
    thickness.onCommit = [shapes](FluentNumberBox::Value v) {
        const auto node = shapes.alive().infoNode();
        return shapes.commitNumber(v, node ? std::optional<double>(node->thickness) : std::nullopt);
    };
    style.row<EditNumberBox>(QStringLiteral("thickness"), kColumnGap, 1)->configure(thickness);
    style.end();

    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [shapes](const QColor &color) { PathEdits::setShapeColor(shapes, color); }, false});
}
