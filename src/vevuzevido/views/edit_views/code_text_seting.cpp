#include "vevuzevido/views/edit_views/code_text_seting.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/code_text_position.h"
#include "vevuzevido/views/edit_views/code_zoom.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_font_rows.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "label_document/nodes/mv_barcode_node.h"

NodeTextAlign CodeTextSeting::textAlign() const
{
    return CodeEdits::textAlign(infoNode().get());
}

void CodeTextSeting::buildChildren(EditRows &rows)
{
    const CodeEdits::Selection selection = this->selection();
    const auto info = selection.infoNode();
    const bool barcode = !info || info->code() == NodeCode::barcode;
    rows.row<EditHeadingBar>(QStringLiteral("heading"))
        ->setTitle(osTr(QString::fromLatin1(barcode ? "barcode_set" : "qrcode_set")));

    const QList<LvBarcodeType> types = adapter ? adapter->barcodeTypes() : QList<LvBarcodeType>();
    rows.row<CodeZoom>(QStringLiteral("zoom"), kRowGap)->configure(selection, types, barcode);

    if (barcode) {
        rows.row<CodeTextPosition>(QStringLiteral("position"), kRowGap)
            ->configure(info ? info->textPosition : LvBarcodeTextPosition::bottom,
                        [selection](LvBarcodeTextPosition position) { CodeEdits::setTextPosition(selection, position); });

        LabelFontFamilyDropdownOptions family;
        family.controller = controller;
        if (info)
            family.fontFamily = info->fontFamily;
        family.onChanged = [selection](const LabelTextFontItemPtr &font) { CodeEdits::chooseFont(selection, font); };
        LabelFontSizeDropdownOptions size;
        size.value = info ? info->fontHeight : 0.0;
        size.onTextChanged = [selection](const QString &text) { CodeEdits::typeFontHeight(selection, text); };
        size.onChanged = [selection](FluentNumberBox::Value value) {
            if (value)
                CodeEdits::typeFontHeight(selection, QString::number(*value));
        };
        size.onFocusLost = [selection](FluentNumberBox::Value value) {
            return CodeEdits::commitFontHeight(selection, value);
        };
        EditFontRows::build(*rows.row<EditRowGroup>(QStringLiteral("font"), kRowGap), family, kFamilyShare, size,
                            kSizeShare);

        rows.row<EditTextAlignment>(QStringLiteral("align"), kRowGap)
            ->configure({textAlign(), [selection](NodeTextAlign align) { CodeEdits::setTextAlign(selection, align); },
                         true, false});
    }
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [selection](const QColor &color) { CodeEdits::setColor(selection, color); }, false});
}
