#include "vevuzevido/views/edit_views/code_fixed_content.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/nodes/mv_barcode_node.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

void CodeFixedContent::configureFor(const CodeEdits::Selection &selection)
{
    const auto info = selection.infoNode();
    EditTextFiledArgs args;
    args.text = CodeEdits::contentText(info.get());
    if (info)
        args.hint = CodeEdits::hintText(info->lvType);
    QPointer<CodeFixedContent> self(this);
    args.onChange = [self, selection](const QString &text) {
        // The edit rebuilds the panel, which configures this field anew and so ends this function: what is
        // used after it is copied first.
        const QPointer<CodeFixedContent> field = self;
        const CodeEdits::Selection edited = selection;
        CodeEdits::editContent(edited, text);
        // Said as the content is typed, not once the field is left.
        if (field)
            field->showRefusal(edited.infoNode().get());
    };
    args.onCommit = [selection](const QString &) { CodeEdits::commitContent(selection); };
    configure(args);
    showRefusal(info.get());
}

QString CodeFixedContent::refusalText(const MvBarcodeNode &node)
{
    const QString refusal = node.refusal();
    if (refusal.isEmpty())
        return {};
    return osTr(QStringLiteral("barcode_refused")).arg(node.lvType.name, refusal);
}

QString CodeFixedContent::refusalShown() const
{
    return refusal_ && !refusal_->isHidden() ? refusal_->text() : QString();
}

void CodeFixedContent::showRefusal(const MvBarcodeNode *node)
{
    const QString text = node ? refusalText(*node) : QString();
    if (!refusal_) {
        if (text.isEmpty())
            return;
        refusal_ = new QLabel(this);
        refusal_->setWordWrap(true);
        refusal_->setStyleSheet(QStringLiteral("color: #F44336; font-size: 12px;"));
    }
    // Under the field, whichever editor the field holds now.
    layout()->removeWidget(refusal_);
    layout()->addWidget(refusal_);
    refusal_->setText(text);
    refusal_->setVisible(!text.isEmpty());
}
