#include "vevuzevido/views/edit_views/text_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/views/edit_views/edit_text_seting.h"
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"
#include "vevuzevido/views/edit_views/text_edits.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/variable/label_variable_sing_settings.h"

std::optional<QString> TextView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    return osTr(QStringLiteral("new_text"));
}

void TextView::buildChildren(EditRows &rows)
{
    const TextEdits::Selection selection = TextEdits::Selection::of(controller, adapter);
    const std::shared_ptr<LvTextNode> info = selection.infoNode();
    const bool bound = info && info->isLinkVariable();

    EditVariableDropdownArgs source;
    source.isFixed = !bound;
    source.showTitleCheckBox = true;
    source.name = bound ? *info->variable() : osTr(QStringLiteral("general_fixed_content"));
    source.link = bound ? controller->getVariableLink(*info->variable()) : nullptr;
    source.variableVisible = info && info->variableVisible();
    source.onFixedContent = [selection] { TextEdits::fixedContent(selection); };
    source.onVariable = [selection](const LvVariableLinkPtr &link, int) {
        TextEdits::bindVariable(selection, link->variable);
    };
    QPointer<TextView> self(this);
    source.onVariableSettings = [self, selection] {
        if (!self || !self->controller)
            return;
        LabelVariableSingSettings::show(self, *self->controller).then(self, [selection](std::optional<QString> name) {
            if (name)
                TextEdits::bindVariable(selection, *name, true);
        });
    };
    source.onVariableVisibleChange = [selection](bool visible) { TextEdits::setVariableVisible(selection, visible); };
    rows.row<EditVariableDropdown>(QStringLiteral("source"))->configure(controller, source);

    EditTextFiledArgs content;
    content.text = TextEdits::contentText(info.get());
    QPointer<MivoraController> owner(controller);
    content.onTap = [owner] {
        if (owner)
            TextEdits::tapContent(*owner);
    };
    content.onChange = [selection](const QString &text) { TextEdits::editContent(selection, text); };
    content.onCommit = [selection](const QString &) { TextEdits::commitContent(selection); };
    content.enabled = true;
    rows.row<EditTextFiled>(QStringLiteral("content"), kRowGap)->configure(content);

    auto *style = rows.row<EditTextSeting>(QStringLiteral("style"));
    style->setup(kRowGap, true);
    style->build();
}
