// The host's side of the editor's bar and menu commands; the base does nothing and answers empty results.
#pragma once

#include "vevuzevido/entity/label_template_shape_entity.h"
#include "vevuzevido/entity/label_text_font_group.h"
#include "vevuzevido/entity/mv_view_builder.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class MivoraController;
class QWidget;

class MivoraButtonDelegate {
public:
    // Entries of the save-as sub-menu, by index.
    enum SaveAsItem { saveAsLocal = 0, saveAsCloud = 1, saveAsJpeg = 2, saveAsPng = 3, saveAsPdf = 4 };

    virtual ~MivoraButtonDelegate() = default;

    // True for the do-nothing base itself: editor actions then skip the call altogether.
    bool isDefault() const;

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
    // After every change the label settings panel makes.
    virtual void templateSettingsChange(MivoraController &controller) { Q_UNUSED(controller); }
    // A date/time node or time barcode was about to lose both its date and its time pattern; the editor
    // itself only notes it.
    virtual void timeFormatNoneTip();
    // True when the host put a new background picture into the controller.
    virtual QFuture<bool> onPressedChangeBackgroundImage(MivoraController &controller);
    // Preset sizes for rectangular or circular labels.
    virtual QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular);
    // True (the default) makes the controller notify its listeners.
    virtual QFuture<std::optional<bool>> onBottomBarPrinter();
    virtual MvViewBuilder builderBottomBarPrinterChild() { return {}; }
    // The font drop-down's groups; none or an empty list shows an empty menu.
    virtual LabelTextFontGroupList builderFontGroupList() { return nullptr; }
    // The picture that stands for a font in the font drop-down.
    virtual MvViewBuilder builderFontMenuFlyoutImage(MivoraController &controller, const LabelTextFontItemPtr &font,
                                                     bool isCurrent);
    // Fetches a font that is not on disk, reporting start, then done or fail, through progress.
    virtual void downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress);

    static const std::shared_ptr<MivoraButtonDelegate> &defaultDelegate();
};
