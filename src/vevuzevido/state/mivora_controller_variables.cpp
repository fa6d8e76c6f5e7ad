// The variable operations of MivoraController: binding nodes to named variables, renaming and deleting
// them, their values, and keeping the links consistent with the nodes. Every node whose binding or value is
// written here is marked changed, so that the canvas draws it again instead of copying its kept picture.
#include "vevuzevido/state/mivora_controller.h"

#include "ostrel/barcode_node.h"
#include "ostrel/lv_text_node.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "vevuzevido/views/variable/label_variable_settings.h"

#include <QHash>

namespace mivora_variables_detail {

// A bound node that is unbound or whose variable is deleted keeps what it showed.
void valueToContent(LabelCanvasNode &node)
{
    const std::optional<QString> value = node.varValue();
    if (!value || value->isEmpty())
        return;
    if (auto *text = dynamic_cast<LvTextNode *>(&node))
        text->setText(*value);
    else if (auto *barcode = dynamic_cast<BarcodeNode *>(&node))
        barcode->content = *value;
    node.markChanged();
}

// Deleting a variable: its nodes keep what they showed and its column feeds nothing.
void releaseBinding(const QList<LabelNodePtr> &bound, const LvExcelEntityPtr &excel, qsizetype header)
{
    for (const auto &node : bound) {
        valueToContent(*node);
        node->setVariable(std::nullopt);
        node->setVarValue(std::nullopt);
        node->markChanged();
    }
    if (header >= 0)
        excel->headers[header].variable = std::nullopt;
}

void renameBinding(LvVariableLink &link, const QList<LabelNodePtr> &bound, const QString &newName,
                   const LvExcelEntityPtr &excel, qsizetype header)
{
    if (header >= 0)
        excel->headers[header].variable = newName;
    link.variable = newName;
    for (const auto &node : bound) {
        node->setVariable(newName);
        node->markChanged();
    }
}

// The first column that feeds the variable, or -1.
qsizetype headerOfVariable(const LvExcelEntityPtr &excel, const QString &variable)
{
    if (!excel)
        return -1;
    for (qsizetype i = 0; i < excel->headers.size(); ++i) {
        if (excel->headers[i].variable == variable)
            return i;
    }
    return -1;
}

// The node's serial position, when it counts: a serial-number node or a barcode with serial content.
std::optional<int> countingSerialIndex(const LabelCanvasNode &node)
{
    if (const auto *serial = dynamic_cast<const MvSerialNode *>(&node))
        return serial->serialIndex();
    const auto *barcode = dynamic_cast<const MvBarcodeNode *>(&node);
    if (barcode && barcode->contentType == NodeContentType::number)
        return barcode->serialIndex;
    return std::nullopt;
}

} // namespace mivora_variables_detail

using namespace mivora_variables_detail;

LvVariableLinkPtr MivoraController::getVariableLink(const QString &name) const
{
    for (const auto &link : variableLinks) {
        if (link->variable == name)
            return link;
    }
    return nullptr;
}

QStringList MivoraController::variableNames() const
{
    QStringList names;
    names.reserve(variableLinks.size());
    for (const auto &link : variableLinks)
        names.append(link->variable);
    return names;
}

bool MivoraController::hasVariableLinks() const
{
    return std::any_of(variableLinks.begin(), variableLinks.end(), [this](const LvVariableLinkPtr &link) {
        const auto bound = getVariableNodes(link);
        return bound && !bound->isEmpty();
    });
}

bool MivoraController::hasExcel() const
{
    return excel && !excel->headers.isEmpty();
}

std::optional<QList<LabelNodePtr>> MivoraController::getVariableNodes(const LvVariableLinkPtr &link) const
{
    if (!link || link->ids.isEmpty())
        return std::nullopt;
    QList<LabelNodePtr> bound;
    for (const auto &node : toLabelNodes(nodes)) {
        if (link->ids.contains(node->key))
            bound.append(node);
    }
    return bound;
}

std::optional<QList<LabelNodePtr>> MivoraController::getVariableNodes(const QString &variable) const
{
    return getVariableNodes(getVariableLink(variable));
}

namespace mivora_controller_variables_detail {

// Lists the node among the link's nodes in the canvas's order, as binding does: a node that undo or redo
// binds again (they restore nodes, not links) so takes back the place it had, and the document reads as
// it did.
void placeNodeId(LvVariableLink &link, const QString &key, const QList<NodePtr> &canvas)
{
    if (link.ids.contains(key))
        return;
    const auto depth = [&canvas](const QString &id) {
        for (qsizetype i = 0; i < canvas.size(); ++i)
            if (canvas[i]->key == id)
                return i;
        return canvas.size();
    };
    const qsizetype at = depth(key);
    for (qsizetype i = 0; i < link.ids.size(); ++i) {
        if (depth(link.ids[i]) > at) {
            link.ids.insert(i, key);
            return;
        }
    }
    link.addNodeId(key);
}

} // namespace mivora_controller_variables_detail

void MivoraController::addVariableId(const QString &name, const QString &nodeId, bool create)
{
    const LvVariableLinkPtr link = getVariableLink(name);
    if (!link) {
        if (create)
            newVariableLink(name, {nodeId});
        return;
    }
    mivora_controller_variables_detail::placeNodeId(*link, nodeId, nodes);
    const LabelNodePtr node = std::dynamic_pointer_cast<LabelCanvasNode>(getNode(nodeId));
    if (node && node->variable() != name) {
        node->setVariable(name);
        node->markChanged();
    }
}

void MivoraController::newVariableLink(const QString &name, const QStringList &ids)
{
    if (const LvVariableLinkPtr link = getVariableLink(name)) {
        for (const QString &id : ids)
            link->addNodeId(id);
    } else {
        auto created = std::make_shared<LvVariableLink>(name);
        for (const QString &id : ids)
            created->addNodeId(id);
        variableLinks.append(created);
    }
    for (const auto &node : toLabelNodes(nodes)) {
        if (ids.contains(node->key)) {
            node->setVariable(name);
            node->markChanged();
        }
    }
}

LvVariableLinkPtr MivoraController::removeVariableLinkId(const QString &name, const QString &nodeId,
                                                         bool varValueToContent)
{
    const LvVariableLinkPtr link = getVariableLink(name);
    if (!link || !link->removeId(nodeId))
        return nullptr;
    if (const LabelNodePtr node = std::dynamic_pointer_cast<LabelCanvasNode>(getNode(nodeId))) {
        if (varValueToContent)
            valueToContent(*node);
        node->setVariable(std::nullopt);
        node->setVarValue(std::nullopt);
        node->markChanged();
    }
    return link;
}

LvVariableLinkPtr MivoraController::removeVariableLink(const QString &name)
{
    const LvVariableLinkPtr link = getVariableLink(name);
    if (!link)
        return nullptr;
    variableLinks.removeOne(link);
    releaseBinding(getVariableNodes(link).value_or(QList<LabelNodePtr>()), excel, headerOfVariable(excel, name));
    return link;
}

LvVariableLinkPtr MivoraController::updateVariable(const QString &newName, const LvVariableLinkPtr &link)
{
    renameBinding(*link, getVariableNodes(link).value_or(QList<LabelNodePtr>()), newName, excel,
                  headerOfVariable(excel, link->variable));
    return link;
}

void MivoraController::updateVariableValue(const QString &name, const std::optional<QString> &value, bool notify)
{
    const auto bound = getVariableNodes(name);
    if (!bound || bound->isEmpty())
        return;
    for (const auto &node : *bound) {
        node->setVarValue(value);
        node->markChanged();
    }
    if (notify)
        notifyListeners();
}

QMap<QString, std::optional<QString>> MivoraController::getAllVariableValue() const
{
    QMap<QString, std::optional<QString>> values;
    for (const auto &node : toLabelNodes(nodes))
        values.insert(node->key, node->varValue());
    return values;
}

void MivoraController::setAllVariableValue(const QMap<QString, std::optional<QString>> &values, bool notify)
{
    for (const auto &node : toLabelNodes(nodes)) {
        const auto value = values.constFind(node->key);
        if (value != values.constEnd()) {
            node->setVarValue(*value);
            node->markChanged();
        }
    }
    if (notify)
        notifyListeners();
}

QString MivoraController::importJsonVariableValue(const QByteArray &document)
{
    const LabelDocumentRead read = LabelTemplateStorage::read(document);
    if (!read)
        return read.error;
    const QList<LabelNodePtr> sourceNodes = read.storage->labelNodes();
    QHash<QString, std::optional<QString>> valueByVariable;
    QHash<QString, LabelNodePtr> countingSourceById;
    for (const auto &node : sourceNodes) {
        if (node->isLinkVariable())
            valueByVariable.insert(*node->variable(), node->varValue());
        if (countingSerialIndex(*node))
            countingSourceById.insert(node->key, node);
    }

    for (const auto &node : toLabelNodes(nodes)) {
        if (node->isLinkVariable()) {
            const auto value = valueByVariable.constFind(*node->variable());
            if (value != valueByVariable.constEnd()) {
                node->setVarValue(*value);
                node->markChanged();
            }
        }
        const LabelNodePtr source = countingSourceById.value(node->key);
        if (!source)
            continue;
        const bool bothSerial = dynamic_cast<MvSerialNode *>(node.get()) && dynamic_cast<MvSerialNode *>(source.get());
        const bool bothBarcode =
            dynamic_cast<MvBarcodeNode *>(node.get()) && dynamic_cast<MvBarcodeNode *>(source.get());
        if (bothSerial || bothBarcode) {
            node->setSerialIndex(*countingSerialIndex(*source));
            dynamic_cast<MvGeneralSerial &>(*node).setSerial(dynamic_cast<MvGeneralSerial &>(*source).getSerial());
            node->markChanged();
        }
    }
    for (const auto &node : sourceNodes)
        node->dispose();
    notifyListeners();
    return {};
}

void MivoraController::checkNodeVariableIds(bool restored)
{
    QList<LabelNodePtr> bound;
    for (const auto &node : toLabelNodes(nodes)) {
        if (node->isLinkVariable())
            bound.append(node);
    }
    for (const auto &link : variableLinks) {
        if (bound.isEmpty()) {
            link->ids.clear();
            continue;
        }
        for (const auto &node : bound) {
            const bool listed = link->ids.contains(node->key);
            const bool carriesName = node->variable() == link->variable;
            if (listed && !carriesName)
                link->removeId(node->key);
            else if (!listed && carriesName && restored)
                mivora_controller_variables_detail::placeNodeId(*link, node->key, nodes);
            else if (!listed && carriesName)
                link->addNodeId(node->key);
        }
        const QStringList listed = link->ids;
        for (const QString &id : listed) {
            const LabelNodePtr node = std::dynamic_pointer_cast<LabelCanvasNode>(getNode(id));
            if (!node || node->variable() != link->variable)
                link->removeId(id);
        }
    }
}

void MivoraController::removeExcel()
{
    excel = nullptr;
    notifyListeners();
}

void MivoraController::applyVariableSettings(const LvVariableLinks &answer)
{
    // Which column feeds which variable is settled before anything changes: a variable taking the name
    // another one gives up must not capture that other's column.
    struct Change {
        LvVariableLinkPtr link;
        QList<LabelNodePtr> bound;
        qsizetype header;
        std::optional<QString> newName; // none: deleted
    };
    QList<Change> changes;
    for (const auto &link : variableLinks) {
        const auto entry = std::find_if(answer.begin(), answer.end(), [&](const LvVariableLinkPtr &candidate) {
            return candidate->uniqueKey() == link->uniqueKey();
        });
        const bool deleted = entry == answer.end();
        if (deleted || !link->ids.isEmpty()) {
            changes.append({link, getVariableNodes(link).value_or(QList<LabelNodePtr>()),
                            headerOfVariable(excel, link->variable),
                            deleted ? std::nullopt : std::optional<QString>((*entry)->variable)});
        }
    }
    for (const Change &change : changes) {
        if (change.newName)
            renameBinding(*change.link, change.bound, *change.newName, excel, change.header);
        else
            releaseBinding(change.bound, excel, change.header);
    }
    variableLinks = answer;
    notifyListeners();
}

void MivoraController::onVariableSettings(QWidget *context)
{
    LabelVariableSettings::show(context, *this).then(this, [this](const std::optional<LvVariableLinks> &answer) {
        if (answer)
            applyVariableSettings(*answer);
    });
}
