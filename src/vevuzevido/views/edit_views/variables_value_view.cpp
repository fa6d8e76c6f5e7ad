#include "vevuzevido/views/edit_views/variables_value_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"

#include <QVBoxLayout>

namespace variables_value_view_detail {

// The variable's name 4 above its field.
class VariableItem : public QWidget {
public:
    VariableItem() : title(new EditLabelTitle(QString(), QString(), this)), field(new EditTextFiled(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(title);
        layout->addWidget(field);
    }
    EditLabelTitle *title;
    EditTextFiled *field;
};

} // namespace variables_value_view_detail

std::optional<QString> VariablesValueView::title() const
{
    return osTr(QStringLiteral("tag_content"));
}

QString VariablesValueView::valueOf(const QList<LabelNodePtr> &nodes)
{
    const QString placeholder = osTr(QStringLiteral("text_double_input"));
    for (const LabelNodePtr &node : nodes) {
        const auto value = node->varValue();
        if (value && *value != placeholder)
            return *value;
    }
    return {};
}

void VariablesValueView::editValue(MivoraController &controller, const QList<LabelNodePtr> &nodes,
                                   const QString &text)
{
    for (const LabelNodePtr &node : nodes) {
        node->setVarValue(text);
        node->markChanged();
    }
    controller.notifyListeners();
    controller.addLiveChange();
}

void VariablesValueView::buildChildren(EditRows &rows)
{
    using variables_value_view_detail::VariableItem;
    QPointer<MivoraController> owner(controller);
    for (const LvVariableLinkPtr &link : std::as_const(controller->variableLinks)) {
        const auto nodes = controller->getVariableNodes(link);
        if (!nodes || nodes->isEmpty())
            continue;
        auto *item = rows.row<VariableItem>(QString::number(link->uniqueKey()), kItemGap);
        item->title->setTitle(link->variable);
        item->field->setObjectName(link->variable);
        const QList<LabelNodePtr> bound = *nodes;
        EditTextFiledArgs args;
        args.text = valueOf(bound);
        args.maxLines = 1;
        args.onChange = [owner, bound](const QString &text) {
            if (owner)
                editValue(*owner, bound, text);
        };
        args.onCommit = [owner](const QString &) {
            if (owner)
                owner->endLiveChange();
        };
        item->field->configure(args);
    }
}
