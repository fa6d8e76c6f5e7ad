#include "main/screens.h"

#include "views/cloud/doc/cloud_doc_page.h"
#include "views/cloud/doc/detail/cloud_doc_detail_page.h"
#include "views/cloud/view/cloud_page.h"
#include "views/device/device_page.h"
#include "views/device/set/device_set_page.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/emoji_picker.h"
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

void installScreens()
{
    installDialogRegistryHooks();
    ImageEditPage::installPage();
    installImageEditPdfPages();
    ImagePreviewPage::installPage();
    EmojiPicker::installPage();
    FeedbackPage::install();
    FillPage::install();
    DevicePage::installPage();
    DeviceSetPage::installPage();
    HomePage::install();
    HomeRightBar::install();
    MainPage::installPage();
    LoginPage::installPage();
    TemplateRecordPage::installPage();
    NewTemplatePage::installPage();
    TemplateCustomPage::installPage();
    PreviewPages::install();
    AppMenus::install();
    TemplateLocalPage::installPane();
    ScenePage::installPane();
    TemplateOpenPage::installPage();
    MinePages::install();
    TemplateOpenNetPage::install();
    CloudPage::install();
    CloudDocPage::install();
    CloudDocDetailPage::install();
    PdfPage::install();
    ScanSettingDialog::installPage();
    TemplateUploadPage::installPage();
    TemplateSceneDialog::installPage();
    AddDataSourceDropdown::install();
    ImportDataSourceDialog::installPage();
    AddDataFileDialog::installPage();
}

