// Gallery pictures of the cloud documents' questions: replace or keep both on a name clash, and the
// rename input, each on its mask over a window as the application shows them.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"
#include "app/utils/pick_util.h"
#include "app/window_app.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <functional>

namespace gallery_cloud_docs_detail {

void saveOverWindow(gallery_dev::Gallery &g, const QString &name, const std::function<void()> &show)
{
    auto *window = new QWidget;
    window->resize(620, 320);
    OverlayManager::instance().setHost(window);
    WindowApp::installDialogHooks(window);
    show();
    g.save(name, window, window->size());
    OverlayManager::instance().setHost(nullptr);
    AppOverlay::setDialogs({});
    PickUtil::setChooser({});
}

void cloudDocPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    saveOverWindow(g, QStringLiteral("cloud_doc_name_clash"),
                   [] { FileUtil::showDocReplaceDialog(QStringLiteral("report.csv")); });
    saveOverWindow(g, QStringLiteral("cloud_doc_rename"),
                   [] { FileUtil::showDocTitleDialog(QStringLiteral("report.csv")); });
    gallery_dev::installSampleTexts();
}

} // namespace gallery_cloud_docs_detail

TAGWELL_GALLERY_PICTURES(gallery_cloud_docs_detail::cloudDocPictures);
