#include "vevuzevido/views/edit_views/code_edits.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_binding.h"
#include "label_document/nodes/mv_barcode_node.h"

int CodeEdits::tabIndexOf(const MvBarcodeNode &node)
{
    switch (node.contentType) {
    case NodeContentType::number: return 1;
    case NodeContentType::time: return 2;
    default: return 0;
    }
}

void CodeEdits::changeTab(const Selection &selection, int index, const QDateTime &now)
{
    static const NodeContentType types[] = {NodeContentType::string, NodeContentType::number, NodeContentType::time};
    if (index < 0 || index > 2)
        return;
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        if (node->isLinkVariable())
            continue;
        node->contentType = types[index];
        if (index == 2 && !node->dateTime)
            node->dateTime = now;
    }
    live.apply(EditApplyMode::conditional);
}

QString CodeEdits::contentText(const MvBarcodeNode *node)
{
    if (!node)
        return {};
    if (node->isLinkVariable())
        return node->varValue().value_or(node->content);
    return node->content;
}

QString CodeEdits::hintText(const LvBarcodeType &type)
{
    const QString hint = type.hintText();
    return hint.isEmpty() ? osTr(QStringLiteral("text_please_enter")) : hint;
}

void CodeEdits::editContent(const Selection &selection, const QString &text)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        if (node->isLinkVariable())
            node->setVarValue(text);
        else
            node->content = text;
    }
    live.apply(EditApplyMode::live);
}

void CodeEdits::commitContent(const Selection &selection)
{
    selection.alive().commitStep();
}

void CodeEdits::fixedContent(const Selection &selection)
{
    EditBinding::fix(selection, [](MvBarcodeNode &) {});
}

void CodeEdits::bindVariable(const Selection &selection, const QString &name, bool create)
{
    EditBinding::bind(selection, name, create, [](MvBarcodeNode &node) {
        node.setVarValue(node.content);
        node.contentType = NodeContentType::string;
    });
}

void CodeEdits::setSymbology(const Selection &selection, const LvBarcodeType &type)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->lvType = type;
    live.apply(EditApplyMode::full);
}

void CodeEdits::setZoom(const Selection &selection, int index)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->ratioBoxSetting = index == 0;
    // A discrete choice: one undo step, so undo and redo carry it like every other pick.
    live.apply(EditApplyMode::full);
}

void CodeEdits::setTextPosition(const Selection &selection, LvBarcodeTextPosition position)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->textPosition = position;
    live.apply(EditApplyMode::full);
}

void CodeEdits::chooseFont(const Selection &selection, const LabelTextFontItemPtr &font)
{
    const Selection live = selection.alive();
    if (live.isEmpty() || !font)
        return;
    const auto &current = live.infoNode()->fontFamily;
    const bool same = current && current->fontFamily == font->fontFamily;
    for (const auto &node : live.nodes()) {
        if (same)
            node->fontFamily.reset();
        else
            node->fontFamily = static_cast<const LvFontFamily &>(*font);
    }
    live.apply(EditApplyMode::full);
}

void CodeEdits::typeFontHeight(const Selection &selection, const QString &text)
{
    const std::optional<double> height = FluentNumberBox::parse(text);
    if (!height)
        return;
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->fontHeight = *height;
    live.apply(EditApplyMode::live);
}

FluentNumberBox::Value CodeEdits::commitFontHeight(const Selection &selection, FluentNumberBox::Value value)
{
    const Selection live = selection.alive();
    if (!value) {
        const auto info = live.infoNode();
        return info ? info->fontHeight : 0.0;
    }
    const double height = std::clamp(*value, kMinFontHeight, kMaxFontHeight);
    for (const auto &node : live.nodes())
        node->fontHeight = height;
    live.apply(EditApplyMode::conditional);
    return std::nullopt;
}

NodeTextAlign CodeEdits::textAlign(const MvBarcodeNode *node)
{
    if (!node)
        return NodeTextAlign::center;
    switch (node->textAlign) {
    case LvBarcodeTextAlign::left: return NodeTextAlign::left;
    case LvBarcodeTextAlign::right: return NodeTextAlign::right;
    case LvBarcodeTextAlign::justify: return NodeTextAlign::justify;
    default: return NodeTextAlign::center;
    }
}

void CodeEdits::setTextAlign(const Selection &selection, NodeTextAlign align)
{
    LvBarcodeTextAlign mapped = LvBarcodeTextAlign::center;
    if (align == NodeTextAlign::left || align == NodeTextAlign::start)
        mapped = LvBarcodeTextAlign::left;
    else if (align == NodeTextAlign::right || align == NodeTextAlign::end)
        mapped = LvBarcodeTextAlign::right;
    else if (align == NodeTextAlign::justify)
        mapped = LvBarcodeTextAlign::justify;
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->textAlign = mapped;
    live.apply(EditApplyMode::full);
}

void CodeEdits::setColor(const Selection &selection, const QColor &color)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->setColor(color);
    live.apply(EditApplyMode::full);
}
