// Gallery picture of a label open in its editor tab inside the main window.
#include "gallery.h"

#include "app/utils/app_services.h"
#include "main/screens.h"
#include "app/utils/cache/cache_helper.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_start_steps.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/template/new_template/new_template_page.h"
#include "vevuzevido/state/mivora_controller.h"


namespace gallery_editor_frame {
// The shelf label the editor frame's pictures show.
std::unique_ptr<MivoraController> fixtureLabel();
} // namespace gallery_editor_frame

namespace gallery_new_template {

// Draws a real main window with one label tab in it. The home page and the editor page are
// installed first, so that adding the tab builds the real editor from the bean's size and JSON.
// Afterwards both builders are emptied and the start steps reset, because later pictures share
// them.
void newTemplatePictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    HomeStartSteps::current() = HomeStartSteps::quiet();
    HomePage::install(AppServices::application());
    NewTemplatePage::installPage(applicationContext());
    {
        auto *window = new MainPage(AppServices::application());
        TemplateBean shelf;
        shelf.title = QStringLiteral("Shelf label");
        shelf.width = 50;
        shelf.height = 30;
        // The controller is a temporary that is gone after this statement; only the exported JSON
        // is kept in the bean.
        shelf.editJsonString = gallery_editor_frame::fixtureLabel()->exportJson();
        window->logic()->addTemplateTab(shelf);
        g.save(QStringLiteral("editor_tab"), window, QSize(1250, 700));
    }
    TemplateTabPage::setBuilder({});
    MainHomePage::setBuilder({});
    HomeStartSteps::reset();
}

} // namespace gallery_new_template

TAGWELL_GALLERY_PICTURES(gallery_new_template::newTemplatePictures);
