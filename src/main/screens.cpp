/*
 * Installs the application's screens from one fixed table and reports the dialog pages left
 * without a builder. Each row pairs a name with one install function, whose shape says how much of
 * the context that screen takes. installScreens walks the rows from top to bottom, hands over the
 * context or just its services, and asks for the missing pages once the walk is over.
 * applicationContext gathers the application-wide objects that main passes in as that context.
 */
#include "main/screens.h"

#include "design/overlay_manager.h"
#include "views/cloud/doc/cloud_doc_page.h"
#include "views/cloud/doc/detail/cloud_doc_detail_page.h"
#include "views/cloud/view/cloud_page.h"
#include "views/device/device_page.h"
#include "views/device/set/device_set_page.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/emoji_picker.h"
#include "views/dialog/missing_font_dialog.h"
#include "views/fill/fill_page.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_right_bar.h"
#include "views/home/pdf/view/pdf_page.h"
#include "views/image/edit/image_edit_page.h"
#include "views/image/edit/pdf/image_edit_pdf_pages.h"
#include "views/image/preview/image_preview_page.h"
#include "views/login/login_page.h"
#include "views/main/main_page.h"
#include "views/menus/app_menus.h"
#include "views/mine/mine_pages.h"
#include "views/preview/preview_pages.h"
#include "views/preview/print_progress_panel.h"
#include "views/scene/gallery/scene_page.h"
#include "views/template/custom/template_custom_page.h"
#include "views/template/data_source/add/add_data_file/add_data_file_dialog.h"
#include "views/template/data_source/add/add_dropdown/add_data_source_dropdown.h"
#include "views/template/data_source/import/import_data_source_dialog.h"
#include "views/template/local/template_local_page.h"
#include "views/template/net/template_open_net_page.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/open/template_open_page.h"
#include "views/template/record/template_record_page.h"
#include "views/template/scene/setting/scan_setting_dialog.h"
#include "views/template/scene/template_scene_dialog.h"
#include "views/template/upload/template_upload_page.h"

namespace {

// A screen installs with no context, with the services whose changes it follows, or with the whole context.
struct Screen {
    // Compared with the skip list as exact, case-sensitive text, so after a rename a caller's old
    // skip entry matches nothing and the screen installs again.
    const char *name;
    // A row sets exactly one of the three pointers. They are filled by position, so a screen that
    // takes the services has one nullptr before its function, and one that takes the whole context
    // has two.
    void (*install)() = nullptr;
    // These are plain function pointers, so a lambda in the table can narrow what a screen gets,
    // to the overlay or the bus for instance, only as long as it captures nothing.
    void (*installWith)(const AppServices &) = nullptr;
    void (*installIn)(const ScreenContext &) = nullptr;
};

// Every screen of the application, in the order they install.
const Screen kScreens[] = {
    {"DialogRegistryHooks", &installDialogRegistryHooks},
    {"MissingFontDialog", nullptr, nullptr, &MissingFontDialog::installPage},
    {"ImageEditPage", nullptr, nullptr, [](const ScreenContext &context) { ImageEditPage::installPage(context.overlay); }},
    {"ImageEditPdfPages", nullptr, nullptr,
     [](const ScreenContext &context) { installImageEditPdfPages(context.overlay); }},
    {"ImagePreviewPage", &ImagePreviewPage::installPage},
    {"EmojiPicker", &EmojiPicker::installPage},
    {"FeedbackPage", nullptr, nullptr, &FeedbackPage::install},
    {"FillPage", nullptr, &FillPage::install},
    {"DevicePage", nullptr, &DevicePage::installPage},
    {"DeviceSetPage", nullptr, &DeviceSetPage::installPage},
    {"HomePage", nullptr, &HomePage::install},
    {"HomeRightBar", nullptr, &HomeRightBar::install},
    {"MainPage", nullptr, &MainPage::installPage},
    {"LoginPage", nullptr, nullptr, &LoginPage::installPage},
    {"TemplateRecordPage", nullptr, nullptr, &TemplateRecordPage::installPage},
    {"NewTemplatePage", nullptr, nullptr, &NewTemplatePage::installPage},
    {"TemplateCustomPage", nullptr, nullptr, &TemplateCustomPage::installPage},
    {"PreviewPages", nullptr, &PreviewPages::install},
    {"PrintProgressPanel", nullptr, nullptr,
     [](const ScreenContext &context) { PrintProgressPanel::install(context.overlay); }},
    {"AppMenus", nullptr, nullptr, &AppMenus::install},
    {"TemplateLocalPage", nullptr, &TemplateLocalPage::installPane},
    {"ScenePage", nullptr, nullptr, &ScenePage::installPane},
    {"TemplateOpenPage", nullptr, &TemplateOpenPage::installPage},
    {"MinePages", nullptr, nullptr, &MinePages::install},
    {"TemplateOpenNetPage", nullptr, [](const AppServices &services) { TemplateOpenNetPage::install(services.bus); }},
    {"CloudPage", nullptr, [](const AppServices &services) { CloudPage::install(services.bus); }},
    {"CloudDocPage", nullptr, [](const AppServices &services) { CloudDocPage::install(services.bus); }},
    {"CloudDocDetailPage", nullptr, [](const AppServices &services) { CloudDocDetailPage::install(services.bus); }},
    {"PdfPage", nullptr, [](const AppServices &services) { PdfPage::install(services.bus); }},
    {"ScanSettingDialog", nullptr, nullptr,
     [](const ScreenContext &context) { ScanSettingDialog::installPage(context.overlay); }},
    {"TemplateUploadPage", nullptr, nullptr, &TemplateUploadPage::installPage},
    {"TemplateSceneDialog", nullptr, nullptr, &TemplateSceneDialog::installPage},
    {"AddDataSourceDropdown", &AddDataSourceDropdown::install},
    {"ImportDataSourceDialog", nullptr, nullptr, &ImportDataSourceDialog::installPage},
    {"AddDataFileDialog", nullptr, nullptr, &AddDataFileDialog::installPage},
};

} // namespace

ScreenContext applicationContext()
{
    return {AppServices::application(), ScreenSettings::application(), OverlayManager::instance()};
}

QStringList installScreens(const ScreenContext &context, const QStringList &skip)
{
    for (const Screen &screen : kScreens) {
        // A name in `skip` that matches no row is ignored without an error. With "EmojiPicker" in
        // the list, that row's install never runs and the walk goes on with FeedbackPage.
        if (skip.contains(QLatin1String(screen.name)))
            continue;
        // The last branch calls install without a null test, so every row must carry a function.
        // FillPage has installIn null and installWith set, so it receives context.services;
        // EmojiPicker has both null and falls through to install().
        if (screen.installIn)
            screen.installIn(context);
        else if (screen.installWith)
            screen.installWith(context.services);
        else
            screen.install();
    }
    // Asked only after the loop, because a page counts as missing until the screen that supplies
    // it has installed. An empty list lets main go on; otherwise it prints the names and exits
    // with kIncompleteScreens.
    return missingDialogPages();
}
