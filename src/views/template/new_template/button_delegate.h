// The editor tab's answers to the editor's bar and menu commands: file menu, tool bar, zoom bar, bottom
// bar, label settings, fonts, preset shapes and the data source. One per tab, made by the tab's state;
// the editor reaches it through the tab's NewTemplateHost.
#pragma once

#include "app/bean/font_group_bean.h"
#include "app/bean/template_bean.h"
#include "vevuzevido/state/mivora_host.h"

#include <QList>
#include <QPointer>

#include <memory>

class NewTemplateLogic;
class NewTemplateState;

class ButtonDelegate {
public:
    explicit ButtonDelegate(NewTemplateState &state);

    // The tab's state; it outlives the delegate, which the state owns.
    NewTemplateState &state;
    // The tab's controller, set when the tab starts.
    QPointer<NewTemplateLogic> logic;

    // The records behind the recent-file entries of the file menu built last, so an index chosen from a
    // menu finds the record that menu showed.
    QList<TemplateBean> recentTemplates;

    void onPressedNewLabel();
    void onPressedOpenLabel();
    QFuture<QStringList> builderRecentlyOpened();
    void onPressedRecentlyOpened(int index);
    void onPressedSave();
    void onPressedSaveAsItem(int index);
    void onPressedPrint(QWidget *context);
    void onPressedLabelSetting(MivoraController &controller);
    void templateSettingsChange(MivoraController &controller);
    QFuture<bool> onPressedChangeBackgroundImage(MivoraController &controller);
    // The bottom bar's printer button shows the current printer as the print previews name it.
    MvViewBuilder builderBottomBarPrinterChild();
    QFuture<std::optional<bool>> onBottomBarPrinter();
    void onPressedOptions();
    void onPressedExit();
    void onPressedUploadTemplate();

    // The label settings dialog's answer taken into the tab's record and editor.
    void applyLabelSettings(const TemplateBean &changed);

    // --- Fonts and preset label shapes (button_delegate_fonts.cpp) ---
    // Copies of the catalogues, filled by the two loads the constructor starts.
    QList<FontGroupBean> fontGroups;
    QList<LabelTemplateShapeEntity> rectangleShapes;
    QList<LabelTemplateShapeEntity> circleShapes;
    QFuture<void> loadFontGroups();
    QFuture<void> loadSpecification();
    LabelTextFontGroupList builderFontGroupList();
    MvViewBuilder builderFontMenuFlyoutImage(MivoraController &controller, const LabelTextFontItemPtr &font,
                                             bool isCurrent);
    void downloadFont(const LabelTextFontItemPtr &font, std::function<void(LabelDownLoadState)> progress);
    QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular);

private:
    // Loads finishing after the tab closed must not touch the delegate.
    std::shared_ptr<int> fontsLifetime_ = std::make_shared<int>(0);
    // The drop-down tells a new list by identity, so an unchanged list is handed out again.
    LabelTextFontGroupList fontGroupList_;
    QStringList fontGroupListKey_;
    // --- end of fonts and preset label shapes ---

public:
    // --- Data source (button_delegate_data_source.cpp) ---
    // Binds the label to rows of a data document through the flyout and the import dialog, or ends the
    // binding of a linked label; the tab keeps the result as its data source.
    void onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor);
    // --- end of data source ---
};
