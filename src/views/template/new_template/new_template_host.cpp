/*
 * Passes the editor's calls on to two delegates, one for the label commands, settings and fonts,
 * the other for new nodes, pickers and image actions. Arguments and results go through unchanged,
 * including futures, which are handed back without being waited for. The host keeps no state
 * besides the two pointers and makes no checks of its own, so what a command does, and how it
 * fails, is decided in the delegate. A new callback needs an override here that names the right
 * delegate.
 */
#include "views/template/new_template/new_template_host.h"

#include "views/template/new_template/button_delegate.h"
#include "views/template/new_template/node_delegate.h"

// Both pointers must be set, since the methods below use them without a null check. The shared
// ownership keeps the delegates alive at least as long as the host.
NewTemplateHost::NewTemplateHost(std::shared_ptr<ButtonDelegate> buttons, std::shared_ptr<NodeDelegate> nodes)
    : buttons_(std::move(buttons)), nodes_(std::move(nodes))
{
}

void NewTemplateHost::onPressedNewLabel() { buttons_->onPressedNewLabel(); }
void NewTemplateHost::onPressedOpenLabel() { buttons_->onPressedOpenLabel(); }
void NewTemplateHost::onPressedSave() { buttons_->onPressedSave(); }
void NewTemplateHost::onPressedSaveAsItem(int index) { buttons_->onPressedSaveAsItem(index); }
void NewTemplateHost::onPressedPrint(QWidget *context) { buttons_->onPressedPrint(context); }
void NewTemplateHost::onPressedLabelSetting(MivoraController &controller) { buttons_->onPressedLabelSetting(controller); }
void NewTemplateHost::onPressedOptions() { buttons_->onPressedOptions(); }
void NewTemplateHost::onPressedExit() { buttons_->onPressedExit(); }
void NewTemplateHost::onPressedRecentlyOpened(int index) { buttons_->onPressedRecentlyOpened(index); }
// The future comes straight from the delegate, so a caller that continues on it waits for the
// delegate's own work and nothing is added in between.
QFuture<QStringList> NewTemplateHost::builderRecentlyOpened() { return buttons_->builderRecentlyOpened(); }
void NewTemplateHost::onPressedUploadTemplate() { buttons_->onPressedUploadTemplate(); }

void NewTemplateHost::onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor)
{
    buttons_->onAddDataSource(context, controller, anchor);
}

// The optional is kept as it is: an absent answer reaches the caller as absent and is not folded
// into false.
QFuture<std::optional<bool>> NewTemplateHost::onBottomBarPrinter() { return buttons_->onBottomBarPrinter(); }
MvViewBuilder NewTemplateHost::builderBottomBarPrinterChild() { return buttons_->builderBottomBarPrinterChild(); }

void NewTemplateHost::templateSettingsChange(MivoraController &controller)
{
    buttons_->templateSettingsChange(controller);
}

// Although it concerns a picture, the background belongs to the label and not to a node, so it
// goes to the button delegate, unlike the image actions further down.
QFuture<bool> NewTemplateHost::onPressedChangeBackgroundImage(MivoraController &controller)
{
    return buttons_->onPressedChangeBackgroundImage(controller);
}

QList<LabelTemplateShapeEntity> NewTemplateHost::builderTemplateSizeList(bool circular)
{
    return buttons_->builderTemplateSizeList(circular);
}

LabelTextFontGroupList NewTemplateHost::builderFontGroupList() { return buttons_->builderFontGroupList(); }

MvViewBuilder NewTemplateHost::builderFontMenuFlyoutImage(MivoraController &controller,
                                                          const LabelTextFontItemPtr &font, bool isCurrent)
{
    return buttons_->builderFontMenuFlyoutImage(controller, font, isCurrent);
}

// The callback arrives by value and is moved on, which saves a copy; progress is empty or
// unspecified after this call and must not be used here again.
void NewTemplateHost::downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress)
{
    buttons_->downloadFont(font, std::move(progress));
}

// From here on the calls go to the node delegate.
QFuture<std::optional<WillNewNodeInfo>> NewTemplateHost::onPressedNewNodeBar(NodeCode code, MivoraController &controller)
{
    return nodes_->onPressedNewNodeBar(code, controller);
}

QFuture<QList<LabelMaterialGroup>> NewTemplateHost::builderMaterialGroup(MivoraController &controller)
{
    return nodes_->builderMaterialGroup(controller);
}

QFuture<QList<LabelMaterialGroup>> NewTemplateHost::builderSymbolGroup(MivoraController &controller)
{
    return nodes_->builderSymbolGroup(controller);
}

// The group goes along with its index, so the delegate can use either; the host does not check
// that the two match.
QFuture<QList<LabelMaterialGroupChild>> NewTemplateHost::builderMaterialChildren(MivoraController &controller,
                                                                                 const LabelMaterialGroup &group,
                                                                                 int groupIndex)
{
    return nodes_->builderMaterialChildren(controller, group, groupIndex);
}

QFuture<QList<LabelMaterialGroupChild>> NewTemplateHost::builderSymbolChildren(MivoraController &controller,
                                                                               const LabelMaterialGroup &group,
                                                                               int groupIndex)
{
    return nodes_->builderSymbolChildren(controller, group, groupIndex);
}

// Materials and symbols have the same parameter types, so a mix-up of this method with
// didSelectedSymbol would compile without a warning.
void NewTemplateHost::didSelectedMaterial(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                          int groupIndex, int childIndex)
{
    nodes_->didSelectedMaterial(group, child, groupIndex, childIndex);
}

void NewTemplateHost::didSelectedSymbol(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                        int groupIndex, int childIndex)
{
    nodes_->didSelectedSymbol(group, child, groupIndex, childIndex);
}

void NewTemplateHost::imageCrop(MivoraController &controller, MvImageNode &node) { nodes_->imageCrop(controller, node); }

void NewTemplateHost::imageOneClickCutout(MivoraController &controller, MvImageNode &node)
{
    nodes_->imageOneClickCutout(controller, node);
}

void NewTemplateHost::imageReplaceDataSource(MivoraController &controller, MvImageNode &node)
{
    nodes_->imageReplaceDataSource(controller, node);
}

void NewTemplateHost::imageAddToMaterial(MvImageNode &node) { nodes_->imageAddToMaterial(node); }

QFuture<bool> NewTemplateHost::imageEffectTypeChange(MivoraController &controller, MvImageNode &node)
{
    return nodes_->imageEffectTypeChange(controller, node);
}

// Every call is passed on, whether isFinal is set or not; nothing is dropped or gathered here, so
// any limit on how often a changing value is worked on has to sit in the delegate.
void NewTemplateHost::imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal,
                                             double value)
{
    nodes_->imageEffectValueChange(controller, node, isFinal, value);
}
