// Gallery picture of the public template gallery pane: a catalogue with chips and a page of sample
// templates set on the list once its own request has ended.
#include "gallery.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "views/scene/gallery/scene_page.h"
#include "views/scene/gallery/scene_page_util.h"


namespace gallery_scene {

namespace {

using gallery_dev::sampleClassification;

// Nine templates with a title and a size only; the other fields keep their defaults. The shapes
// run from square (30 by 30) to a long band (100 by 30), so the cards have to fit different
// proportions.
QList<TemplateBean> samples()
{
    const std::tuple<const char *, double, double> list[] = {
        {"Bread price tag", 40, 30}, {"Cake box label", 60, 40},   {"Allergen notice", 50, 30},
        {"Baguette band", 100, 30},  {"Best before", 40, 20},      {"Bakery shelf edge", 70, 25},
        {"Pastry sticker", 30, 30},  {"Sandwich wrap", 60, 60},    {"Daily special", 50, 50}};
    QList<TemplateBean> beans;
    for (const auto &[title, width, height] : list) {
        TemplateBean bean;
        bean.title = QString::fromUtf8(title);
        bean.width = width;
        bean.height = height;
        beans << bean;
    }
    return beans;
}

// Returns once the list is no longer loading. The flag is read again through the pointer at each
// check, so the list has to outlive the wait.
void waitLoaded(const ScenePageUtil *util)
{
    gallery_dev::waitWhile([util] { return util->isLoading; });
}

} // namespace

void scenePictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    // The catalogue is shared by the whole application, so its list and its loaded flag are saved
    // together and put back together after the picture.
    const QList<ClassificationBean> savedCatalogue = Catalogues::instance().classification_structures.get();
    const bool savedLoaded = Catalogues::instance().loaded.classifications;
    Catalogues::instance().classification_structures.set({
        sampleClassification(QStringLiteral("g-food"), QStringLiteral("Food"),
                             {sampleClassification(QStringLiteral("g-bakery"), QStringLiteral("Bakery")),
                              sampleClassification(QStringLiteral("g-drinks"), QStringLiteral("Drinks")),
                              sampleClassification(QStringLiteral("g-fresh"), QStringLiteral("Fresh produce"))}),
        sampleClassification(QStringLiteral("g-retail"), QStringLiteral("Retail")),
        sampleClassification(QStringLiteral("g-logistics"), QStringLiteral("Logistics"))});
    Catalogues::instance().loaded.classifications = true;
    {
        // The sample catalogue and its flag are already in place when the pane is constructed.
        auto *pane = new ScenePage(Catalogues::instance(), eventBus(), ScreenSettings::application());
        ScenePageUtil *shown = pane->scenes().first()->shownList();
        // The wait comes before the samples are set, as a request still running could write to the
        // same list.
        waitLoaded(shown);
        shown->templates = samples();
        // The page count is set by hand and does not follow from the nine samples; it gives the
        // pager more than one page to show.
        shown->totalPage = 3;
        // The fields above are written directly, so the list has to be told to redraw from them.
        shown->updateUI();
        g.save(QStringLiteral("scene_page"), pane, QSize(900, 760));
    }
    Catalogues::instance().classification_structures.set(savedCatalogue);
    Catalogues::instance().loaded.classifications = savedLoaded;
}

} // namespace gallery_scene

TAGWELL_GALLERY_PICTURES(gallery_scene::scenePictures);
