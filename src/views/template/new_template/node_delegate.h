// The editor tab's answers to node creation and node content: new-element bar, material and symbol
// pickers, image actions. One per tab, made by the tab's state; the editor reaches it through the tab's
// NewTemplateHost.
#pragma once

#include "app/bean/icon_bean.h"
#include "vevuzevido/state/mivora_host.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QSizeF>

#include <memory>
#include <optional>

class ImageNode;
class NewTemplateState;

class NodeDelegate {
public:
    // Groups made here rather than by the catalogues.
    static constexpr const char *usedMaterialGroupId = "-11";
    static constexpr const char *mineGroupId = "-10";
    static constexpr const char *usedSymbolGroupId = "-1010";
    static constexpr const char *artifactsListPath = "/api/v1/artifacts/list";

    // Starts loading the groups.
    explicit NodeDelegate(NewTemplateState &state);

    // The tab's state; it outlives the delegate, which the state owns.
    NewTemplateState &state;

    // Picker groups: each an IconBean whose icons are its members.
    QList<IconBean> materialGroups;
    QList<IconBean> symbolGroups;

    // Reads the material and symbol groups again (after a language change or a sign-in); the future
    // ends when both are read.
    QFuture<void> loadData();
    // Recently used, the user's own (signed in), then the catalogue's groups.
    QFuture<void> loadIcons();
    // Recently used, then the catalogue's groups.
    QFuture<void> loadSymbols();
    // Opens the material manager with the mine group's members; the list it closes with becomes the mine
    // group of every open tab.
    QFuture<void> showMaterialManagerDialog(const QList<IconBean> &members);

    // The delegates of every open editor tab, and `self` when the main window does not host its tab.
    static QList<std::shared_ptr<NodeDelegate>> openDelegates(const std::shared_ptr<NodeDelegate> &self = nullptr);
    // The group of that id in the list, or null.
    static IconBean *findGroup(QList<IconBean> &groups, const QString &groupId);

    QFuture<QList<LabelMaterialGroup>> builderMaterialGroup(MivoraController &controller);
    QFuture<QList<LabelMaterialGroup>> builderSymbolGroup(MivoraController &controller);
    QFuture<QList<LabelMaterialGroupChild>> builderMaterialChildren(MivoraController &controller,
                                                                    const LabelMaterialGroup &group,
                                                                    int groupIndex);
    QFuture<QList<LabelMaterialGroupChild>> builderSymbolChildren(MivoraController &controller,
                                                                  const LabelMaterialGroup &group,
                                                                  int groupIndex);
    void didSelectedMaterial(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                             int childIndex);
    void didSelectedSymbol(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                           int childIndex);

    // --- Image actions (node_delegate_image.cpp) ---
    // The picture's effect at 201 and the node's size are prepared for a picked file.
    static constexpr double newImageEffectValue = 201;

    QFuture<std::optional<WillNewNodeInfo>> onPressedNewNodeBar(NodeCode code, MivoraController &controller);
    QFuture<bool> imageEffectTypeChange(MivoraController &controller, MvImageNode &node);
    void imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal, double value);
    void imageReplaceDataSource(MivoraController &controller, MvImageNode &node);
    void imageCrop(MivoraController &controller, MvImageNode &node);
    void imageOneClickCutout(MivoraController &controller, MvImageNode &node);
    void imageAddToMaterial(MvImageNode &node);

    // The futures of the image actions last started, so callers and tests can wait for them; each ends
    // when its action has changed the node or given up.
    QFuture<void> lastImageAction() const { return lastImageAction_; }

    // The effect picture of `imageBytes` (else the node's cropped, else loaded picture) for `type` and
    // `value` (else the node's): a luminance threshold for black and white, dithering on a worker for
    // jitter, none for any other type or a picture that does not decode.
    static QFuture<std::optional<QByteArray>> dealEffectImage(const std::optional<QByteArray> &imageBytes,
                                                              const ImageNode *node,
                                                              std::optional<NodeImageEffectType> type = {},
                                                              std::optional<double> value = {});
    // The largest size of the picture's aspect ratio inside the box; the box when the bytes do not decode.
    static QSizeF imageToNodeSize(const QSizeF &box, const QByteArray &bytes);
    QFuture<std::optional<WillNewNodeInfo>> _initImageWillInfo(const QString &path, const QByteArray &bytes,
                                                               MivoraController &controller);
    // --- end of image actions ---

private:
    void setGroupMembers(QList<IconBean> &groups, const char *groupId, const QList<IconBean> &members,
                         bool addWhenMissing);
    void recordUsed(bool material);
    QFuture<void> track(QFuture<void> action);

    // Loads and actions finishing after the tab closed must not touch the delegate.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    QFuture<void> lastImageAction_ = QtFuture::makeReadyFuture();
};
