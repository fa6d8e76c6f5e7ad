/*
 * Builds the text style rows from the selection's info node, which supplies the values shown.
 * Without such a node the rows are still built, with zero or default values, and the number boxes
 * and font choice are disabled. The callbacks hold a copy of the selection and pass the edits to
 * TextEdits. When a number box is left, the node is looked up again, so the number handed to
 * commitNumber beside the typed one is current and not the one from the build.
 */
#include "vevuzevido/views/edit_views/edit_text_seting.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_font_rows.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "vevuzevido/views/edit_views/edit_text_decoration.h"
#include "vevuzevido/views/edit_views/text_edits.h"

namespace edit_text_seting_detail {

// In the unit of the boxes, not of the node: 100 in a box stands for a stored spacing of 10.
constexpr double kSpacingMax = 100;
constexpr double kRatioMin = 1;

} // namespace edit_text_seting_detail

void EditTextSeting::buildChildren(EditRows &rows)
{
    using namespace edit_text_seting_detail;
    // The local hides the method of the same name, so the call needs this->. The callbacks below
    // copy it because they run long after this method has returned.
    const TextEdits::Selection selection = this->selection();
    const std::shared_ptr<LvTextNode> info = selection.infoNode();
    // gap() changes this flag, so call it once for each row and in row order. With the heading
    // hidden the font row gets 0 and the alignment row 18; with it shown the font row gets 18 as
    // well.
    bool first = true;
    // Each row lies 18 below the one before, the first one at the top unless the heading is shown.
    const auto gap = [&first] { return std::exchange(first, false) ? 0 : kRowGap; };
    if (!hideHeading_) {
        rows.row<EditHeadingBar>(QStringLiteral("heading"))->setTitle(osTr(QStringLiteral("text_set")));
        first = false;
    }

    // Font family and size.
    LabelFontFamilyDropdownOptions family;
    family.controller = controller;
    if (info && info->lvFontFamily)
        family.fontFamily = *info->lvFontFamily;
    family.disabled = !info;
    family.onChanged = [selection](const LabelTextFontItemPtr &font) { TextEdits::chooseFont(selection, font); };
    LabelFontSizeDropdownOptions size;
    size.width = kFontSizeWidth;
    size.value = info ? std::optional<double>(info->fontSize) : std::optional<double>(0);
    size.enabled = bool(info);
    size.onChanged = [selection](FluentNumberBox::Value value) { TextEdits::setFontSize(selection, value); };
    // The size is read when the focus leaves, since it may have changed after the build. If the
    // node is gone by then, commitNumber gets no number to compare with or fall back on.
    size.onFocusLost = [selection](FluentNumberBox::Value value) -> FluentNumberBox::Value {
        const auto node = selection.alive().infoNode();
        return selection.commitNumber(value, node ? std::optional<double>(node->fontSize) : std::nullopt);
    };
    EditFontRows::build(*rows.row<EditRowGroup>(QStringLiteral("font"), gap()), family, 1, size, 0);

    rows.row<EditTextAlignment>(QStringLiteral("align"), gap())
        ->configure({info ? info->textAlign : NodeTextAlign::left,
                     [selection](NodeTextAlign align) { TextEdits::setAlign(selection, align); }, true, true});

    // Spacings, shown ten times the stored value.
    auto *spacing = rows.row<EditRowGroup>(QStringLiteral("spacing"), gap());
    EditRows &spacingRows = spacing->rows();
    spacingRows.begin();
    // Justified text shows 0 in the word box and locks it, whatever the node stores. A stored 0.5
    // shows as 5 when left-aligned and as 0 when justified; the stored value is not written here.
    const bool justified = info && info->textAlign == NodeTextAlign::justify;
    EditNumberBoxArgs word;
    word.title = osTr(QStringLiteral("text_space_word"));
    word.minimum = 0;
    word.maximum = kSpacingMax;
    word.unit = QStringLiteral("pt");
    word.smallChange = 1;
    word.largeChange = 10;
    word.value = info && !justified ? info->textStyleLetterSpacing * 10 : 0;
    word.enabled = info && !justified;
    word.onChange = [selection](FluentNumberBox::Value v) { TextEdits::setLetterSpacing(selection, v); };
    // The factor of ten must match the one used for word.value above, or the box would be compared
    // with a number on another scale.
    word.onCommit = [selection](FluentNumberBox::Value v) -> FluentNumberBox::Value {
        const auto node = selection.alive().infoNode();
        return selection.commitNumber(v, node ? std::optional<double>(node->textStyleLetterSpacing * 10) : std::nullopt);
    };
    spacingRows.row<EditNumberBox>(QStringLiteral("word"), 0, 1)->configure(word);
    // The copy brings the limits, unit and steps along. Title, value, enabled state and both
    // callbacks must all be replaced, otherwise this box would write the letter spacing. Unlike
    // the word box it stays enabled for justified text.
    EditNumberBoxArgs line = word;
    line.title = osTr(QStringLiteral("text_space_line"));
    line.value = info ? info->textStyleHeight * 10 : 0;
    line.enabled = bool(info);
    line.onChange = [selection](FluentNumberBox::Value v) { TextEdits::setLineSpacing(selection, v); };
    line.onCommit = [selection](FluentNumberBox::Value v) -> FluentNumberBox::Value {
        const auto node = selection.alive().infoNode();
        return selection.commitNumber(v, node ? std::optional<double>(node->textStyleHeight * 10) : std::nullopt);
    };
    spacingRows.row<EditNumberBox>(QStringLiteral("line"), 10, 1)->configure(line);
    spacingRows.end();

    // Width and height ratio in percent.
    for (const TextEdits::Axis axis : {TextEdits::Axis::width, TextEdits::Axis::height}) {
        const bool width = axis == TextEdits::Axis::width;
        // Used both for the value shown and for the one read at commit, so the two are rounded
        // alike. It captures width by value because the callback holding it outlives this pass of
        // the loop.
        const auto ratioOf = [width](const LvTextNode &node) {
            return TextEdits::ratioPercent(width ? node.transformScaleX : node.transformScaleY);
        };
        EditNumberBoxArgs ratio;
        ratio.title = osTr(QString::fromLatin1(width ? "text_scale_w" : "text_scale_h"));
        ratio.minimum = kRatioMin;
        ratio.unit = QStringLiteral("%");
        ratio.smallChange = 1;
        ratio.largeChange = 10;
        ratio.precision = 2;
        ratio.value = info ? ratioOf(*info) : 0;
        ratio.enabled = bool(info);
        ratio.onChange = [selection, axis](FluentNumberBox::Value v) { TextEdits::setRatio(selection, axis, v); };
        ratio.onCommit = [selection, ratioOf](FluentNumberBox::Value v) -> FluentNumberBox::Value {
            const auto node = selection.alive().infoNode();
            return selection.commitNumber(v, node ? std::optional<double>(ratioOf(*node)) : std::nullopt);
        };
        rows.row<EditNumberBox>(QString::fromLatin1(width ? "ratio_w" : "ratio_h"), gap())->configure(ratio);
    }

    EditTextDecorationArgs decoration;
    if (info) {
        decoration.bold = info->bold;
        decoration.italic = info->italic;
        // Through and underline come from one field of the node, so at most one of them is set.
        // Without a node, bold, italic and these two keep the defaults of the argument struct.
        decoration.through = info->decoration == NodeTextDecoration::through;
        decoration.underline = info->decoration == NodeTextDecoration::underline;
        decoration.invert = info->reverse;
    } else {
        decoration.invert = false;
    }
    // Only the position of the tapped toggle is passed on, so the order of the toggles in
    // EditTextDecoration and the cases in toggleStyle have to agree.
    decoration.onTap = [selection](int index) { TextEdits::toggleStyle(selection, index); };
    rows.row<EditTextDecoration>(QStringLiteral("decoration"), gap())->configure(decoration);

    // This row takes its spacing as a configure argument and not through gap(), so it is always
    // 18.
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->textColor : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [selection](const QColor &color) { TextEdits::setColor(selection, color); }, false});
}
