// The editor tab's side of the editor: the bar, menu, settings and font commands go to the tab's
// ButtonDelegate, node creation, the pickers and the image actions to its NodeDelegate. One per tab, made
// by the tab's state.
#pragma once

#include "vevuzevido/state/mivora_host.h"

#include <memory>

// Declarations are enough here because the class holds shared pointers, which can be destroyed
// with an incomplete type. The source file includes both headers, as it calls into the delegates.
class ButtonDelegate;
class NodeDelegate;

// Each override has the signature of its MivoraHost counterpart, and the override keyword makes
// the build fail if the two drift apart.
class NewTemplateHost : public MivoraHost {
public:
    // Takes both pointers by value and moves them into the members, so a caller may keep its own
    // share. Neither may be null.
    NewTemplateHost(std::shared_ptr<ButtonDelegate> buttons, std::shared_ptr<NodeDelegate> nodes);

    // This first group, down to the font download, is served by the button delegate.
    void onPressedNewLabel() override;
    void onPressedOpenLabel() override;
    void onPressedSave() override;
    void onPressedSaveAsItem(int index) override;
    void onPressedPrint(QWidget *context) override;
    void onPressedLabelSetting(MivoraController &controller) override;
    void onPressedOptions() override;
    void onPressedExit() override;
    void onPressedRecentlyOpened(int index) override;
    QFuture<QStringList> builderRecentlyOpened() override;
    void onPressedUploadTemplate() override;
    void onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor) override;
    QFuture<std::optional<bool>> onBottomBarPrinter() override;
    MvViewBuilder builderBottomBarPrinterChild() override;

    // Calls that take the controller get it by reference for that call; the host stores none, so
    // it is not tied to one controller.
    void templateSettingsChange(MivoraController &controller) override;
    QFuture<bool> onPressedChangeBackgroundImage(MivoraController &controller) override;
    QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular) override;
    LabelTextFontGroupList builderFontGroupList() override;
    MvViewBuilder builderFontMenuFlyoutImage(MivoraController &controller, const LabelTextFontItemPtr &font,
                                             bool isCurrent) override;
    void downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress) override;

    // The remaining calls, apart from editsPictures, go to the node delegate. The pickers return
    // futures, so their groups and children may arrive later.
    QFuture<std::optional<WillNewNodeInfo>> onPressedNewNodeBar(NodeCode code, MivoraController &controller) override;
    QFuture<QList<LabelMaterialGroup>> builderMaterialGroup(MivoraController &controller) override;
    QFuture<QList<LabelMaterialGroup>> builderSymbolGroup(MivoraController &controller) override;
    QFuture<QList<LabelMaterialGroupChild>> builderMaterialChildren(MivoraController &controller,
                                                                    const LabelMaterialGroup &group,
                                                                    int groupIndex) override;
    QFuture<QList<LabelMaterialGroupChild>> builderSymbolChildren(MivoraController &controller,
                                                                  const LabelMaterialGroup &group,
                                                                  int groupIndex) override;
    void didSelectedMaterial(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                             int childIndex) override;
    void didSelectedSymbol(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                           int childIndex) override;

    // The one answer given by the host itself: a constant, which neither delegate can change.
    bool editsPictures() const override { return true; }
    void imageCrop(MivoraController &controller, MvImageNode &node) override;
    void imageOneClickCutout(MivoraController &controller, MvImageNode &node) override;
    void imageReplaceDataSource(MivoraController &controller, MvImageNode &node) override;
    void imageAddToMaterial(MvImageNode &node) override;
    QFuture<bool> imageEffectTypeChange(MivoraController &controller, MvImageNode &node) override;
    // Returns nothing, unlike the type change above, so a caller cannot tell from it when the
    // effect has been applied.
    void imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal, double value) override;

private:
    // Set once in the constructor and not replaced by any method here, so a host stays with the
    // same two delegates for its whole life.
    std::shared_ptr<ButtonDelegate> buttons_;
    std::shared_ptr<NodeDelegate> nodes_;
};
