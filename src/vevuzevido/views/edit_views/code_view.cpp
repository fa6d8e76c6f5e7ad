#include "vevuzevido/views/edit_views/code_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/code_fixed_content.h"
#include "vevuzevido/views/edit_views/code_serial_number.h"
#include "vevuzevido/views/edit_views/code_text_seting.h"
#include "vevuzevido/views/edit_views/code_time.h"
#include "vevuzevido/views/edit_views/code_type.h"
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "vevuzevido/views/variable/label_variable_sing_settings.h"

std::optional<QString> CodeView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    const bool qrcode = info ? info->code() == NodeCode::qrcode : adapter && adapter->nodeCode() == NodeCode::qrcode;
    return osTr(QString::fromLatin1(qrcode ? "new_qrcode" : "new_barcode"));
}

void CodeView::onTypeChange(int index)
{
    tabIndex_ = index;
    CodeEdits::changeTab(selection(), index);
}

void CodeView::buildChildren(EditRows &rows)
{
    const CodeEdits::Selection selection = this->selection();
    const auto info = selection.infoNode();
    if (info && info->key != shownKey_)
        tabIndex_ = CodeEdits::tabIndexOf(*info);
    shownKey_ = info ? std::optional<QString>(info->key) : std::nullopt;
    const bool bound = info && info->isLinkVariable();

    QPointer<CodeView> self(this);
    EditVariableDropdownArgs source;
    source.isFixed = !bound;
    source.name = bound ? *info->variable() : osTr(QStringLiteral("general_fixed_content"));
    source.link = bound ? controller->getVariableLink(*info->variable()) : nullptr;
    source.onFixedContent = [selection] { CodeEdits::fixedContent(selection); };
    source.onVariable = [self, selection](const LvVariableLinkPtr &link, int) {
        if (self)
            self->tabIndex_ = 0;
        CodeEdits::bindVariable(selection, link->variable);
    };
    source.onVariableSettings = [self, selection] {
        if (!self || !self->controller)
            return;
        LabelVariableSingSettings::show(self, *self->controller).then(self, [self, selection](std::optional<QString> name) {
            if (!name || name->isEmpty())
                return;
            if (self)
                self->tabIndex_ = 0;
            CodeEdits::bindVariable(selection, *name, true);
        });
    };
    rows.row<EditVariableDropdown>(QStringLiteral("source"))->configure(controller, source);

    if (bound)
        tabIndex_ = 0;
    else
        rows.row<CodeType>(QStringLiteral("tabs"), kRowGap)->configure(tabIndex_, [self](int index) {
            if (self)
                self->onTypeChange(index);
        });
    switch (tabIndex_) {
    case 1: rows.row<CodeSerialNumber>(QStringLiteral("serial"))->build(); break;
    case 2: rows.row<CodeTime>(QStringLiteral("time"))->build(); break;
    default: rows.row<CodeFixedContent>(QStringLiteral("fixed"), kRowGap)->configureFor(selection); break;
    }
    rows.row<CodeTextSeting>(QStringLiteral("settings"), kRowGap)->build();
}
