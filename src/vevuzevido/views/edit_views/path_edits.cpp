/*
 * Writes panel values into the nodes of a line or shape selection and then applies the change.
 * Setters work on the result of alive(), not on the selection captured when the panel was built.
 * The number setters ignore an empty value and apply in live mode, while the drop-down and colour
 * setters apply in full mode.
 */
#include "vevuzevido/views/edit_views/path_edits.h"

#include "canvas/canvor_utils.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"

namespace path_edits_detail {

LvLineType lineTypeAt(int index)
{
    // A negative index becomes 0 and one past dottedLineTwoPoint becomes dottedLineTwoPoint, so
    // the cast stays within that range.
    return LvLineType(std::clamp(index, 0, int(LvLineType::dottedLineTwoPoint)));
}

} // namespace path_edits_detail

void PathEdits::setAngle(const Lines &lines, FluentNumberBox::Value angle)
{
    if (!angle)
        return;
    const Lines live = lines.alive();
    for (const auto &line : live.nodes())
        line->angle = *angle;
    live.apply(EditApplyMode::live);
}

double PathEdits::lengthOf(const MvLineNode &line)
{
    return line.size.value_or(line.bundleSize()).width();
}

void PathEdits::setLength(const Lines &lines, FluentNumberBox::Value length)
{
    const Lines live = lines.alive();
    if (!length || live.isEmpty())
        return;
    // The length is converted once, and the same point value goes to each line.
    const double points = MvEditorUnits::typeToPt(*live.controller(), *length);
    for (const auto &line : live.nodes()) {
        const QSizeF size = line->size.value_or(line->bundleSize());
        // The offset must move before the size is updated, because the shift is the difference to
        // the old width, turned by the line's angle. Going from 40 to 60 points gives the vector
        // (20, 0) before turning; shortening gives a negative x.
        line->forceUpdate(line->offset() - CanvorUtils::offsetAngleTransform(QSizeF(points - size.width(), 0), line->angle));
        NodeUpdate update;
        // Length is stored as the width whatever the angle, so the height passes through
        // unchanged.
        update.size = QSizeF(points, size.height());
        line->update(update);
    }
    live.apply(EditApplyMode::live);
}

void PathEdits::setLineType(const Lines &lines, int index)
{
    const Lines live = lines.alive();
    for (const auto &line : live.nodes())
        line->type = path_edits_detail::lineTypeAt(index);
    live.apply(EditApplyMode::full);
}

void PathEdits::setLineThickness(const Lines &lines, FluentNumberBox::Value thickness)
{
    if (!thickness)
        return;
    const Lines live = lines.alive();
    for (const auto &line : live.nodes())
        line->thickness = *thickness;
    live.apply(EditApplyMode::live);
}

void PathEdits::setLineColor(const Lines &lines, const QColor &color)
{
    const Lines live = lines.alive();
    for (const auto &line : live.nodes())
        line->setColor(color);
    live.apply(EditApplyMode::full);
}

bool PathEdits::hasCorners(const MvShapeNode *shape)
{
    // A null shape counts as having no corners, so callers can pass an empty selection's info
    // directly.
    return shape && (shape->type == LvShapeNodeType::rectangle || shape->type == LvShapeNodeType::square);
}

void PathEdits::setRounded(const Shapes &shapes, FluentNumberBox::Value rounded)
{
    if (!rounded)
        return;
    const Shapes live = shapes.alive();
    for (const auto &shape : live.nodes())
        shape->rounded = *rounded;
    live.apply(EditApplyMode::live);
}

void PathEdits::setFill(const Shapes &shapes, int index)
{
    const Shapes live = shapes.alive();
    // Any index other than 1 clears the fill.
    for (const auto &shape : live.nodes())
        shape->fill = index == 1;
    live.apply(EditApplyMode::full);
}

void PathEdits::setShapeLineType(const Shapes &shapes, int index)
{
    const Shapes live = shapes.alive();
    for (const auto &shape : live.nodes())
        shape->lineType = path_edits_detail::lineTypeAt(index);
    live.apply(EditApplyMode::full);
}

void PathEdits::setShapeThickness(const Shapes &shapes, FluentNumberBox::Value thickness)
{
    if (!thickness)
        return;
    const Shapes live = shapes.alive();
    for (const auto &shape : live.nodes())
        shape->thickness = *thickness;
    live.apply(EditApplyMode::live);
}

void PathEdits::setShapeColor(const Shapes &shapes, const QColor &color)
{
    const Shapes live = shapes.alive();
    for (const auto &shape : live.nodes())
        shape->setColor(color);
    live.apply(EditApplyMode::full);
}
