// Application entry: one instance per user, its window, stores and current printer, then the root view.
#include "app/main_window_listener.h"
#include "app/net/net_host.h"
#include "app/start_up.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/share_util.h"
#include "app/utils/single_instance_guard.h"
#include "app/window_app.h"
#include "design/bn_text_fit.h"
#include "fake_peripheral/scripted_printer.h"
#include "utils/printer_util.h"
#include "views/cloud/doc/detail/cloud_doc_detail_page.h"
#include "views/cloud/view/cloud_page.h"
#include "views/cloud/doc/cloud_doc_page.h"
#include "views/device/device_page.h"
#include "views/device/set/device_set_page.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/emoji_picker.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_right_bar.h"
#include "views/home/pdf/view/pdf_page.h"
#include "views/image/edit/image_edit_page.h"
#include "views/image/edit/pdf/image_edit_pdf_pages.h"
#include "views/image/preview/image_preview_page.h"
#include "views/home/feedback/feedback_page.h"
#include "views/fill/fill_page.h"
#include "views/login/login_page.h"
#include "views/main/main_page.h"
#include "views/menus/app_menus.h"
#include "views/mine/mine_pages.h"
#include "views/preview/preview_pages.h"
#include "views/template/custom/template_custom_page.h"
#include "views/template/data_source/add/add_dropdown/add_data_source_dropdown.h"
#include "views/template/data_source/import/import_data_source_dialog.h"
#include "views/template/data_source/add/add_data_file/add_data_file_dialog.h"
#include "views/template/local/template_local_page.h"
#include "views/template/net/template_open_net_page.h"
#include "views/scene/gallery/scene_page.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/open/template_open_page.h"
#include "views/template/record/template_record_page.h"
#include "views/template/scene/setting/scan_setting_dialog.h"
#include "views/template/upload/template_upload_page.h"
#include "views/template/scene/template_scene_dialog.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// "--fake-printer CONFIG": the scripted Bluetooth printer, configured by the file, stands in for the
// adapter, and what it receives is appended to a file in the support folder. Without the option the
// real adapter is used.
std::unique_ptr<fakeble::ScriptedPrinter> scriptedPrinter(const QStringList &arguments, bool &failed)
{
    const std::optional<QString> path = StartUp::optionValue(arguments, QStringLiteral("--fake-printer"));
    if (!path)
        return nullptr;
    const fakeble::PrinterConfigRead read =
        path->isEmpty() ? fakeble::PrinterConfigRead{std::nullopt, QStringLiteral("--fake-printer needs a file")}
                        : fakeble::readPrinterConfig(*path);
    if (!read.config) {
        QTextStream(stderr) << "tagwell: " << read.error << '\n';
        failed = true;
        return nullptr;
    }
    const QString received = QDir(CacheHelper::filePath()).filePath(QStringLiteral("fake-printer.bin"));
    QTextStream(stderr) << "tagwell: the scripted printer appends what it receives to " << received << '\n';
    return std::make_unique<fakeble::ScriptedPrinter>(*read.config, nubo::BleClock::system(), received);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BNElidingStyle::install();
    QApplication::setApplicationName(QStringLiteral("Tagwell"));
    QApplication::setOrganizationName(QStringLiteral("Tagwell"));
    const QStringList arguments = StartUp::userArguments(QApplication::arguments());
    if (const auto refusal = NetHost::developmentHostRefusal()) {
        QTextStream(stderr) << "tagwell: " << *refusal << '\n';
        return NetHost::refusedHostExit;
    }

    // A later start hands its arguments to the running instance and ends without a window.
    SingleInstanceGuard guard;
    if (!guard.acquire(arguments))
        return 0;

    QWidget window;
    StartUp::configureWindow(window);
    new MainWindowListener(&window);
    QObject::connect(&guard, &SingleInstanceGuard::secondStart, &window,
                     [&window](const QStringList &forwarded) { StartUp::onSecondStart(forwarded, &window); });

    // Any suffix: the home page's push drops what is not a template document.
    if (!arguments.isEmpty())
        ShareUtil::pendingPath = arguments.first();
    // "--data DIR" keeps the support and temporary folders under DIR instead of the user's own.
    CacheUtil::init(StartUp::optionValue(QApplication::arguments(), QStringLiteral("--data")).value_or(QString()));
    bool badOption = false;
    const auto fakePrinter = scriptedPrinter(QApplication::arguments(), badOption);
    if (badOption)
        return 2;
    // Restores the current printer from the settings; nothing after waits for it.
    QTimer::singleShot(0, &PrinterUtil::init);

    // Pages and dialogs of the screens register here, before the root view builds its home.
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

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WindowApp(&window));
    StartUp::centre(window);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
