#include "vevuzevido/views/edit_views/code_text_seting.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/code_text_position.h"
#include "vevuzevido/views/edit_views/code_zoom.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "vevuzevido/views/nodes/mv_barcode_node.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

namespace code_text_seting_detail {

class Heading : public QWidget {
public:
    Heading() : bar(EditBaseFrame::headingBar(QString(), this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
    }
    QWidget *bar;
};

} // namespace code_text_seting_detail

NodeTextAlign CodeTextSeting::textAlign() const
{
    return CodeEdits::textAlign(infoNode().get());
}

void CodeTextSeting::buildChildren(EditRows &rows)
{
    const CodeEdits::Selection selection = this->selection();
    const auto info = selection.infoNode();
    const bool barcode = !info || info->code() == NodeCode::barcode;
    auto *heading = rows.row<code_text_seting_detail::Heading>(QStringLiteral("heading"));
    EditBaseFrame::setHeadingText(heading->bar, osTr(QString::fromLatin1(barcode ? "barcode_set" : "qrcode_set")));

    const QList<LvBarcodeType> types = adapter ? adapter->barcodeTypes() : QList<LvBarcodeType>();
    rows.row<CodeZoom>(QStringLiteral("zoom"), kRowGap)->configure(selection, types, barcode);

    if (barcode) {
        rows.row<CodeTextPosition>(QStringLiteral("position"), kRowGap)
            ->configure(info ? info->textPosition : LvBarcodeTextPosition::bottom,
                        [selection](LvBarcodeTextPosition position) { CodeEdits::setTextPosition(selection, position); });

        auto *fontRow = rows.row<EditRowGroup>(QStringLiteral("font"), kRowGap);
        EditRows &fonts = fontRow->rows();
        fonts.begin();
        LabelFontFamilyDropdownOptions family;
        family.controller = controller;
        family.margin = {};
        family.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, kMenuHeight};
        if (info)
            family.fontFamily = info->fontFamily;
        family.onChanged = [selection](const LabelTextFontItemPtr &font) { CodeEdits::chooseFont(selection, font); };
        bool made = false;
        auto *familyBox = fonts.row<LabelFontFamilyDropdown>(QStringLiteral("family"), 0, kFamilyShare, [&] {
            made = true;
            return new LabelFontFamilyDropdown(family);
        });
        if (!made)
            familyBox->setOptions(family);
        familyBox->setFixedHeight(int(family.height));
        LabelFontSizeDropdownOptions size;
        size.value = info ? info->fontHeight : 0.0;
        size.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, kMenuHeight};
        size.onTextChanged = [selection](const QString &text) { CodeEdits::typeFontHeight(selection, text); };
        size.onChanged = [selection](FluentNumberBox::Value value) {
            if (value)
                CodeEdits::typeFontHeight(selection, QString::number(*value));
        };
        size.onFocusLost = [selection](FluentNumberBox::Value value) {
            return CodeEdits::commitFontHeight(selection, value);
        };
        made = false;
        auto *sizeBox = fonts.row<LabelFontSizeDropdown>(QStringLiteral("size"), 10, kSizeShare, [&] {
            made = true;
            return new LabelFontSizeDropdown(size);
        });
        if (!made)
            sizeBox->setSizeOptions(size);
        fonts.end();

        rows.row<EditTextAlignment>(QStringLiteral("align"), kRowGap)
            ->configure({textAlign(), [selection](NodeTextAlign align) { CodeEdits::setTextAlign(selection, align); },
                         true, false});
    }
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [selection](const QColor &color) { CodeEdits::setColor(selection, color); }, false});
}
