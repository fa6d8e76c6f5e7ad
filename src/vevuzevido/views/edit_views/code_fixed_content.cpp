#include "vevuzevido/views/edit_views/code_fixed_content.h"

#include "vevuzevido/views/nodes/mv_barcode_node.h"

void CodeFixedContent::configureFor(const CodeEdits::Selection &selection)
{
    const auto info = selection.infoNode();
    EditTextFiledArgs args;
    args.text = CodeEdits::contentText(info.get());
    if (info)
        args.hint = CodeEdits::hintText(info->lvType);
    args.onChange = [selection](const QString &text) { CodeEdits::editContent(selection, text); };
    args.onCommit = [selection](const QString &) { CodeEdits::commitContent(selection); };
    configure(args);
}
