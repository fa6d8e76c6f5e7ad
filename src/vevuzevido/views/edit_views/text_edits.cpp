#include "vevuzevido/views/edit_views/text_edits.h"

#include "canvas/canvor_utils.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_binding.h"

QString TextEdits::contentText(const LvTextNode *node)
{
    if (!node)
        return {};
    QString text = node->text();
    if (node->isLinkVariable() && node->varValue())
        text = *node->varValue();
    return text == osTr(QStringLiteral("text_double_input")) ? QString() : text;
}

void TextEdits::tapContent(MivoraController &controller)
{
    controller.endTextEdit();
}

void TextEdits::editContent(const Selection &selection, const QString &text)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        if (node->isLinkVariable())
            node->setVarValue(text);
        else
            node->setText(text);
    }
    live.apply(EditApplyMode::live);
}

void TextEdits::commitContent(const Selection &selection)
{
    selection.alive().commitStep();
}

void TextEdits::fixedContent(const Selection &selection)
{
    EditBinding::fix(selection, [](LvTextNode &node) {
        if (node.variableVisible())
            node.setVariableVisible(false);
    });
}

void TextEdits::bindVariable(const Selection &selection, const QString &name, bool create)
{
    // The node's own text is its value for the variable.
    EditBinding::bind(selection, name, create, [](LvTextNode &node) {
        if (!node.varValue())
            node.setVarValue(node.text());
    });
}

void TextEdits::setVariableVisible(const Selection &selection, bool visible)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes())
        node->setVariableVisible(visible);
    live.apply(EditApplyMode::conditional);
}

void TextEdits::chooseFont(const Selection &selection, const LabelTextFontItemPtr &font)
{
    const Selection live = selection.alive();
    if (live.isEmpty() || !font)
        return;
    const auto &current = live.infoNode()->lvFontFamily;
    const bool same = current && current->fontFamily == font->fontFamily;
    for (const auto &node : live.nodes()) {
        node->lvFontFamily = same ? nullptr : std::make_shared<LvFontFamily>(static_cast<const LvFontFamily &>(*font));
        node->init();
    }
    live.apply(EditApplyMode::full);
}

void TextEdits::setFontSize(const Selection &selection, FluentNumberBox::Value size)
{
    const Selection live = selection.alive();
    if (!size)
        return;
    for (const auto &node : live.nodes()) {
        node->fontSize = *size;
        checkDeltaOffset(*node);
    }
    live.apply(EditApplyMode::live);
}

void TextEdits::setAlign(const Selection &selection, NodeTextAlign align)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        node->textAlign = align;
        checkDeltaOffset(*node);
    }
    live.apply(EditApplyMode::full);
}

void TextEdits::setLetterSpacing(const Selection &selection, FluentNumberBox::Value shown)
{
    const Selection live = selection.alive();
    if (!shown)
        return;
    for (const auto &node : live.nodes()) {
        node->textStyleLetterSpacing = *shown / 10;
        checkDeltaOffset(*node);
    }
    live.apply(EditApplyMode::live);
}

void TextEdits::setLineSpacing(const Selection &selection, FluentNumberBox::Value shown)
{
    const Selection live = selection.alive();
    if (!shown)
        return;
    for (const auto &node : live.nodes()) {
        node->textStyleHeight = *shown / 10;
        checkDeltaOffset(*node);
    }
    live.apply(EditApplyMode::live);
}

void TextEdits::setRatio(const Selection &selection, Axis axis, FluentNumberBox::Value percent)
{
    const Selection live = selection.alive();
    if (!percent)
        return;
    const double ratio = *percent / 100;
    for (const auto &node : live.nodes()) {
        const QSizeF box = node->boxSize();
        double &stored = axis == Axis::width ? node->transformScaleX : node->transformScaleY;
        const double grown = ratio - stored;
        const QSizeF change = axis == Axis::width ? QSizeF(box.width() * grown, 0) : QSizeF(0, box.height() * grown);
        stored = ratio;
        if (!node->lock)
            node->setOffset(node->offset() - CanvorUtils::offsetAngleTransform(change, node->angle));
    }
    live.apply(EditApplyMode::live);
}

void TextEdits::toggleStyle(const Selection &selection, int index)
{
    const Selection live = selection.alive();
    const auto info = live.infoNode();
    if (!info)
        return;
    const auto decorationToggle = [&](NodeTextDecoration kind) {
        return info->decoration == kind ? NodeTextDecoration::none : kind;
    };
    const bool bold = !info->bold;
    const bool italic = !info->italic;
    const bool reverse = !info->reverse;
    const NodeTextDecoration underline = decorationToggle(NodeTextDecoration::underline);
    const NodeTextDecoration through = decorationToggle(NodeTextDecoration::through);
    for (const auto &node : live.nodes()) {
        switch (index) {
        case 0: node->bold = bold; break;
        case 1: node->italic = italic; break;
        case 2: node->decoration = underline; break;
        case 3: node->decoration = through; break;
        case 4: node->reverse = reverse; break;
        default: return;
        }
        // Bold and italic glyphs are wider or narrower: the narrowest box is measured again, as it is when
        // the node is read back (by undo and redo), or an unbreakable text would wrap here and not there.
        if (index == 0 || index == 1)
            node->minTextWidth.reset();
        node->init();
    }
    live.apply(EditApplyMode::full);
}

void TextEdits::setColor(const Selection &selection, const QColor &color)
{
    const Selection live = selection.alive();
    for (const auto &node : live.nodes()) {
        node->textColor = color;
        node->decorationColor = color;
        node->reverseBackgroundColor = color;
    }
    live.apply(EditApplyMode::full);
}

void TextEdits::checkDeltaOffset(LvTextNode &node)
{
    const QSizeF before = node.realSize();
    node.init();
    if (node.angle == 0 || node.lock)
        return;
    const QSizeF after = node.realSize();
    node.setOffset(node.offset() - CanvorUtils::offsetAngleTransform(after - before, node.angle));
}
