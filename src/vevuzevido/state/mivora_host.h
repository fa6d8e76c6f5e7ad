// Everything the editor asks of the application that hosts it: the file menu and bar commands, the label
// settings and fonts, the new-element bar and its pickers, the picture work on image nodes, and messages.
// The base does nothing and answers empty results; an editor that runs stand-alone keeps it.
#pragma once

#include "label_document/entity/label_template_shape_entity.h"
#include "label_document/entity/label_text_font_group.h"
#include "vevuzevido/entity/mv_view_builder.h"
#include "vevuzevido/entity/will_new_node_info.h"

#include <QFuture>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class LabelCanvasNode;
class MivoraController;
class MvBaseAdapter;
class MvImageNode;
class QWidget;

class MivoraHost {
public:
    // Entries of the save-as sub-menu, by index.
    enum SaveAsItem { saveAsLocal = 0, saveAsCloud = 1, saveAsJpeg = 2, saveAsPng = 3, saveAsPdf = 4 };

    virtual ~MivoraHost() = default;

    // True for the do-nothing base itself: editor actions then skip the call altogether.
    bool isDefault() const;

    // --- File menu and bars ---
    virtual void onPressedNewLabel() {}
    virtual void onPressedOpenLabel() {}
    virtual void onPressedSave() {}
    virtual void onPressedSaveAsItem(int index) { Q_UNUSED(index); }
    // context: the print button, the anchor of the host's print dialog.
    virtual void onPressedPrint(QWidget *context) { Q_UNUSED(context); }
    virtual void onPressedLabelSetting(MivoraController &controller) { Q_UNUSED(controller); }
    virtual void onPressedOptions() {}
    virtual void onPressedExit() {}
    virtual void onPressedRecentlyOpened(int index) { Q_UNUSED(index); }
    // Names of the recent templates for the file menu.
    virtual QFuture<QStringList> builderRecentlyOpened();
    // Publishes the current template.
    virtual void onPressedUploadTemplate() {}
    virtual void onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor);
    // True (the default) makes the controller notify its listeners.
    virtual QFuture<std::optional<bool>> onBottomBarPrinter();
    virtual MvViewBuilder builderBottomBarPrinterChild() { return {}; }

    // --- Label settings and fonts ---
    // After every change the label settings panel makes.
    virtual void templateSettingsChange(MivoraController &controller) { Q_UNUSED(controller); }
    // True when the host put a new background picture into the controller.
    virtual QFuture<bool> onPressedChangeBackgroundImage(MivoraController &controller);
    // Preset sizes for rectangular or circular labels.
    virtual QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular);
    // The font drop-down's groups; none or an empty list shows an empty menu.
    virtual LabelTextFontGroupList builderFontGroupList() { return nullptr; }
    // The picture that stands for a font in the font drop-down.
    virtual MvViewBuilder builderFontMenuFlyoutImage(MivoraController &controller, const LabelTextFontItemPtr &font,
                                                     bool isCurrent);
    // Fetches a font that is not on disk, reporting start, then done or fail, through progress.
    virtual void downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress);

    // --- New nodes and their pickers ---
    // The node a new-element button arms; none lets the editor arm a plain one of the code.
    virtual QFuture<std::optional<WillNewNodeInfo>> onPressedNewNodeBar(NodeCode code, MivoraController &controller);
    // A node the host builds for a click on the canvas; none lets the adapter build its default node.
    virtual QFuture<std::shared_ptr<LabelCanvasNode>> builderCustomNode(MvBaseAdapter &adapter,
                                                                        MivoraController &controller,
                                                                        QPointF position,
                                                                        const WillNewNodeInfo &info);
    virtual QFuture<QList<LabelMaterialGroup>> builderMaterialGroup(MivoraController &controller);
    virtual QFuture<QList<LabelMaterialGroup>> builderSymbolGroup(MivoraController &controller);
    virtual QFuture<QList<LabelMaterialGroupChild>> builderMaterialChildren(MivoraController &controller,
                                                                            const LabelMaterialGroup &group,
                                                                            int groupIndex);
    virtual QFuture<QList<LabelMaterialGroupChild>> builderSymbolChildren(MivoraController &controller,
                                                                          const LabelMaterialGroup &group,
                                                                          int groupIndex);
    virtual void didSelectedMaterial(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                     int groupIndex, int childIndex);
    virtual void didSelectedSymbol(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                   int groupIndex, int childIndex);

    // --- Image nodes: each gets the top-most selected image node ---
    // Whether the host does the picture work below; without it the image panel keeps a new effect as a
    // plain edit and offers no other picture action.
    virtual bool editsPictures() const { return false; }
    virtual void imageCrop(MivoraController &controller, MvImageNode &node);
    virtual void imageOneClickCutout(MivoraController &controller, MvImageNode &node);
    virtual void imageReplaceDataSource(MivoraController &controller, MvImageNode &node);
    virtual void imageAddToMaterial(MvImageNode &node);
    // Processes the picture for the node's new effect type; answers whether that succeeded, so the panel
    // can put the previous type back instead of showing an effect the picture was not made for.
    virtual QFuture<bool> imageEffectTypeChange(MivoraController &controller, MvImageNode &node);
    // isFinal: false while the slider is dragged or scrolled, true at the end.
    virtual void imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal,
                                        double value);

    // --- Messages ---
    // A short message over the window; the base shows it in the overlay (never called on the base itself).
    virtual void showToast(QWidget *context, const QString &text);
    // A date/time node or time barcode was about to lose both its date and its time pattern; the editor
    // itself only notes it.
    virtual void timeFormatNoneTip();

    static const std::shared_ptr<MivoraHost> &defaultHost();
};
