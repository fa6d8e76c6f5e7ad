// The outline rows the line and shape panels share: style and thickness side by side, then the colour.
#pragma once

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_line_type.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_rows.h"
#include "vevuzevido/views/edit_views/path_edits.h"

// Holds no state: shown values come from the selection's info node, and changes go out through the
// writers passed in. That lets one set of rows serve node types whose setters differ.
class PathStrokeRows {
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;

    // Plain function pointers, so static setters such as those of PathEdits fit, but capturing
    // lambdas don't. Callers fill them by position, so the order of the fields matters.
    template <class N>
    struct Writers {
        void (*type)(const EditSelection<N> &, int);
        void (*thickness)(const EditSelection<N> &, FluentNumberBox::Value);
        void (*color)(const EditSelection<N> &, const QColor &);
    };

    // typeIndex: the shown style; the rest is read from the top-most node.
    template <class N>
    static void build(EditRows &rows, const EditSelection<N> &nodes, int typeIndex, Writers<N> write)
    {
        const auto info = nodes.infoNode();
        auto *group = rows.row<EditRowGroup>(QStringLiteral("style_thickness"), kRowGap);
        EditRows &style = group->rows();
        style.begin();
        // The style index is a parameter because the nodes name the field differently: lines keep
        // it in type, shapes in lineType.
        style.row<EditLineType>(QStringLiteral("style"), 0, 1)
            ->configure({typeIndex, [nodes, write](int index) { write.type(nodes, index); }, false});
        EditNumberBoxArgs thickness;
        thickness.title = osTr(QStringLiteral("shape_thickness"));
        thickness.minimum = PathEdits::kMinThickness;
        thickness.maximum = PathEdits::kMaxThickness;
        thickness.unit = QStringLiteral("pt");
        // Without a node the box shows the minimum, 0.1, which keeps the value inside its own
        // range.
        thickness.value = info ? info->thickness : PathEdits::kMinThickness;
        // The selection and writers are captured by value, since the callback runs after build has
        // returned and its parameters are gone.
        thickness.onChange = [nodes, write](FluentNumberBox::Value v) { write.thickness(nodes, v); };
        thickness.onCommit = [nodes](FluentNumberBox::Value v) {
            const auto node = nodes.alive().infoNode();
            return nodes.commitNumber(v, node ? std::optional<double>(node->thickness) : std::nullopt);
        };
        style.row<EditNumberBox>(QStringLiteral("thickness"), kColumnGap, 1)->configure(thickness);
        style.end();

        // Black stands in when there is no node to read a colour from.
        rows.row<EditColor>(QStringLiteral("color"))
            ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), kRowGap,
                         [nodes, write](const QColor &color) { write.color(nodes, color); }, false});
    }
};
