#include "vevuzevido/views/edit_views/code_zoom.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "label_document/nodes/mv_barcode_node.h"

void CodeZoom::configure(const CodeEdits::Selection &selection, const QList<LvBarcodeType> &types, bool barcode)
{
    const auto info = selection.infoNode();
    EditRows &parts = rows();
    parts.begin();
    QStringList names;
    for (const LvBarcodeType &type : types)
        names.append(type.name);
    EditDropdownButtonArgs code;
    code.title = osTr(QStringLiteral("barcode_code"));
    code.value = info ? info->lvType.name : QString();
    code.items = names;
    code.onChanged = [selection, types](int index) {
        if (index >= 0 && index < types.size())
            CodeEdits::setSymbology(selection, types[index]);
    };
    parts.row<EditDropdownButton>(QStringLiteral("code"), 0, 1)->configure(code);
    if (barcode) {
        EditDropdownButtonArgs zoom;
        zoom.title = osTr(QStringLiteral("barcode_zoom"));
        zoom.items = {osTr(QStringLiteral("zoom_scale")), osTr(QStringLiteral("zoom_free"))};
        zoom.value = zoom.items[info && info->ratioBox() ? 0 : 1];
        zoom.onChanged = [selection](int index) { CodeEdits::setZoom(selection, index); };
        parts.row<EditDropdownButton>(QStringLiteral("zoom"), kGap, 1)->configure(zoom);
    }
    parts.end();
}
