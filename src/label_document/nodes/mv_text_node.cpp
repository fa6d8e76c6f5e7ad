/*
 * Builds text nodes from settings or stored records, duplicates them and lets their text be edited
 * in place on the canvas. Editing runs from startDoubleTapEdit, which gets a field from the editor
 * and fills it, through typed, which writes each reported text back to the node, to endEdit, which
 * drops the field. The editing flag and the field are shared state: paint shows the field when
 * both are set and otherwise draws the text as usual. A node without an editor can carry the flag
 * but gets no field.
 */
#include "label_document/nodes/mv_text_node.h"

#include "ostrel/label_canvas_controller.h"
#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/nodes/text_node_decoration.h"

#include <QPainter>

#include <nlohmann/json.hpp>

namespace mv_text_node_detail {

using Json = nlohmann::ordered_json;

// The base constructor wants a finished style and finished node arguments, so this function and
// nodeArgsOf split the flat settings between the two inside the initializer list.
TextNodeStyle styleOf(double fontSize, double textStyleHeight, const MvTextNodeArgs &args)
{
    TextNodeStyle style;
    style.fontSize = fontSize;
    style.decoration = args.decoration;
    style.italic = args.italic;
    style.bold = args.bold;
    style.textColor = args.textColor;
    style.backgroundColor = args.backgroundColor;
    style.decorationColor = args.decorationColor;
    style.reverse = args.reverse;
    style.reverseTextColor = args.reverseTextColor;
    style.reverseBackgroundColor = args.reverseBackgroundColor;
    style.reverseDecorationColor = args.reverseDecorationColor;
    style.textAlign = args.textAlign;
    style.textStyleHeight = textStyleHeight;
    style.textStyleLetterSpacing = args.textStyleLetterSpacing;
    style.lvFontFamily = args.lvFontFamily;
    style.transformScaleX = args.transformScaleX;
    style.transformScaleY = args.transformScaleY;
    return style;
}

LabelNodeArgs nodeArgsOf(const std::optional<QString> &key, const std::optional<QString> &label,
                         const QPointF &position, const MvTextNodeArgs &args)
{
    LabelNodeArgs node;
    node.allowMove = args.allowMove;
    node.allowResize = args.allowResize;
    node.angle = args.angle;
    node.clipBehavior = args.clipBehavior;
    node.color = args.color;
    node.key = key;
    node.label = label;
    node.lock = args.lock;
    node.offset = position;
    node.quarterTurns = args.quarterTurns;
    node.varValue = args.varValue;
    node.variable = args.variable;
    return node;
}

} // namespace mv_text_node_detail

MvTextNode::MvTextNode(const std::optional<QString> &key, const std::optional<QString> &label,
                       const QPointF &position, const QString &text, double fontSize, double textStyleHeight,
                       const MvTextNodeArgs &args)
    : LvTextNode(text, mv_text_node_detail::styleOf(fontSize, textStyleHeight, args), args.size,
                 mv_text_node_detail::nodeArgsOf(key, label, position, args), args.variableVisible)
{
}

MvTextNode::MvTextNode(const QString &text, const TextNodeStyle &style, std::optional<QSizeF> size,
                       const LabelNodeArgs &args, bool variableVisible)
    : LvTextNode(text, style, size, args, variableVisible)
{
}

MvTextNode::~MvTextNode()
{
    // Covers a node destroyed while its field still exists. After endEdit or dispose the pointer
    // is empty and nothing is released a second time.
    if (editField_)
        editField_->release();
}

std::shared_ptr<MvTextNode> MvTextNode::formJson(const nlohmann::ordered_json &record)
{
    using L = LabelJsonUtil;
    const LabelNodeArgs common = MvNodeHelpers::readCommonArgs(record);
    MvTextNodeArgs args;
    args.allowResize = common.allowResize;
    args.allowMove = common.allowMove;
    args.clipBehavior = common.clipBehavior;
    args.color = common.color;
    args.quarterTurns = common.quarterTurns;
    args.lock = common.lock;
    args.angle = common.angle;
    args.variable = L::readText(record, "variable");
    args.varValue = L::readText(record, "var_value");
    args.size = L::readSize(record);
    args.decoration = L::readDecoration(record);
    args.italic = L::required(L::readBool(record, "italic"), "italic");
    args.bold = L::required(L::readBool(record, "bold"), "bold");
    args.reverse = L::required(L::readBool(record, "reverse"), "reverse");
    args.textColor = L::readColor(record, QColor::fromRgba(0xFF000000), "text_color");
    args.backgroundColor = L::readColor(record, QColor::fromRgba(0x00000000), "background_color");
    args.decorationColor = L::readColor(record, QColor::fromRgba(0xFF000000), "decoration_color");
    args.reverseTextColor = L::readColor(record, QColor::fromRgba(0xFFFFFFFF), "reverse_text_color");
    args.reverseBackgroundColor = L::readColor(record, QColor::fromRgba(0xFF000000), "reverse_background_color");
    args.reverseDecorationColor = L::readColor(record, QColor::fromRgba(0xFFFFFFFF), "reverse_decoration_color");
    args.textAlign = L::readEnum<NodeTextAlign>(L::readText(record, "text_align")).value_or(NodeTextAlign::left);
    args.textStyleLetterSpacing = L::readReal(record, "text_style_letter_spacing").value_or(0.0);
    args.lvFontFamily = L::readLvFontFamily(record);
    args.transformScaleX = L::readReal(record, "transform_scale_x").value_or(1.0);
    args.transformScaleY = L::readReal(record, "transform_scale_y").value_or(1.0);
    args.variableVisible = L::readBool(record, "variable_visible").value_or(false);
    const QString text = L::required(L::readText(record, "text"), "text");
    const double fontSize = L::readReal(record, "font_size").value_or(20.0);
    const double textStyleHeight = L::readReal(record, "text_style_height").value_or(0.0);
    // A record without a position puts the node at (0, 0).
    return std::make_shared<MvTextNode>(common.key, common.label, common.offset.value_or(QPointF()), text, fontSize,
                                        textStyleHeight, args);
}

std::shared_ptr<LabelCanvasNode> MvTextNode::copy(const NodeCopyArgs &copyArgs) const
{
    TextNodeStyle style = *this;
    // The style holds its font family by shared pointer. Without this clone a change to the copy's
    // family would show up in the source as well.
    if (lvFontFamily)
        style.lvFontFamily = std::make_shared<LvFontFamily>(*lvFontFamily);
    LabelNodeArgs common = MvNodeHelpers::copyCommonArgs(*this, copyArgs);
    // With neither a given offset nor an editor, the copy lies exactly over the source. In the
    // other cases the position from copyCommonArgs stands.
    if (!copyArgs.offset && !MvNodeHelpers::editorOf(copyArgs))
        common.offset = offset();
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(copyArgs)) {
        // A node labelled "Price" asks for "Price-" plus the translated replica word; an
        // unlabelled one starts from the translated default name.
        const QString base = label.value_or(osTr(QStringLiteral("new_text")));
        common.label = editor->getDefNodeLabel(NodeCode::text, base + QStringLiteral("-") + osTr(QStringLiteral("node_replica")));
    }
    // These assignments come after copyCommonArgs so that they win: the node colour follows the
    // text colour, and the copy stays bound to the same variable with the same value.
    common.color = textColor;
    common.refkey = refkey;
    common.variable = variable();
    common.varValue = varValue();
    return std::make_shared<MvTextNode>(text(), style, size, common, variableVisible());
}

// Divides out the zoom and the node's own scale, because both are applied again when the field is
// shown. At zoom 4 and scale 0.5 the result is 2 / 4 / 0.5 = 1, which appears as 1 * 0.5 * 4 = 2
// pixels. Without a controller, or with a factor that can't be divided by, the plain pixel width
// is returned.
double MvTextNode::cursorWidth(double zoom) const
{
    if (!controller() || zoom <= 0 || transformScaleX == 0)
        return kCursorPixels;
    return kCursorPixels / zoom / transformScaleX;
}

QRectF MvTextNode::editFieldBox(const QSizeF &realSize, double zoom) const
{
    // A zero scale counts as 1 to keep the divisions defined. On a canvas at zoom 1, a real size
    // of 100 x 30 with scales 2 and 1.5 gives a width of 50 + 1 + 1 = 52 and a height of 20.
    const double sx = transformScaleX == 0 ? 1 : transformScaleX;
    const double sy = transformScaleY == 0 ? 1 : transformScaleY;
    return {0, 0, realSize.width() / sx + cursorWidth(zoom) + 1, realSize.height() / sy};
}

void MvTextNode::startDoubleTapEdit()
{
    editing_ = true;
    // A field that already exists is reused and merely filled again. If the controller is no
    // MvNodeEditor the field stays null, and paint goes on drawing the text.
    if (!editField_)
        if (auto *editor = dynamic_cast<MvNodeEditor *>(controller()))
            editField_ = editor->textEditField(*this);
    const std::optional<QString> value = varValue();
    // A bound node that has no value yet starts from its plain text.
    if (editField_)
        editField_->begin(isLinkVariable() && value ? *value : text());
    // The canvas repaints: the handles go and the field takes its place over the text.
    notifyListeners();
}

void MvTextNode::endEdit()
{
    if (!editing_)
        return;
    // Cleared before the field goes, so whatever runs while the field is being destroyed already
    // finds the node out of editing.
    editing_ = false;
    // Letting go of the field gives the keyboard back; the focus watcher records the edit as one undo step.
    editField_.reset();
    notifyListeners();
}

void MvTextNode::typed(const QString &value)
{
    // Must make the same choice as startDoubleTapEdit. For a bound node the plain text stays
    // untouched, even if the field was first filled from it.
    if (isLinkVariable())
        setVarValue(value);
    else
        setText(value);
    notifyListeners();
}

std::shared_ptr<NodeButtonDecoration> MvTextNode::buttonDecoration() const
{
    // The decoration changes the node during a drag, hence the cast. It holds a bare pointer, so
    // it must not be used after the node is gone.
    return std::make_shared<TextNodeDecoration>(const_cast<MvTextNode *>(this));
}

void MvTextNode::paint(QPainter &painter, const QSizeF &size)
{
    if (editing_ && editField_) {
        // The field shows the text while it is edited.
        editField_->place(painter, size);
        return;
    }
    LvTextNode::paint(painter, size);
}

void MvTextNode::dispose()
{
    // Ends editing without notifying listeners, unlike endEdit. The field is released and dropped
    // before the base class tears down the node it belongs to.
    editing_ = false;
    if (editField_)
        editField_->release();
    editField_.reset();
    LvTextNode::dispose();
}

std::optional<QString> MvTextNode::fontDirectory() const
{
    if (const LabelCanvasController *owner = controller())
        return owner->fontDirectory;
    // A node that sits on no canvas falls back to the directory kept statically by the controller
    // class.
    return LabelCanvasController::lastFontDirectory;
}
