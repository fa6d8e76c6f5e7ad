// Gallery picture of the template selection dialog: the tree with sample scene classifications and the
// recently used list with a default template, set once the dialog's own requests have ended.
#include "gallery.h"

#include "app/utils/cache/cache_helper.h"
#include "main/screens.h"
#include "views/template/scene/content/template_content_page.h"
#include "views/template/scene/content/template_content_util.h"
#include "views/template/scene/template_scene_dialog.h"


namespace gallery_template_scene {

namespace {

using gallery_dev::sampleClassification;

// Draws the template selection dialog with a sample classification tree on one side and sample
// templates in its content list. templateScenePictures() waits for the dialog's tree nodes,
// replaces the scene branch and rebuilds the tree, then waits for the list's load and fills it
// from samples(). Each wait comes before its replacement, so that a late answer does not overwrite
// the samples.
QList<TemplateBean> samples()
{
    const std::tuple<const char *, double, double, const char *> list[] = {
        {"Shelf price tag", 40, 30, "Bread"},  {"Product label", 60, 40, "Shelf"}, {"Barcode sticker", 50, 30, "4006381"},
        {"Goods tag", 70, 50, "Goods"},        {"Parcel label", 100, 60, "Parcel"}, {"Best before", 40, 20, "BBE"}};
    QList<TemplateBean> beans;
    int number = 0;
    for (const auto &[title, width, height, cover] : list) {
        TemplateBean bean;
        bean.db_id = QString::number(++number);
        bean.title = QString::fromUtf8(title);
        bean.width = width;
        bean.height = height;
        // The zero before the number is fixed, so this holds for up to nine samples; a tenth would
        // give the day 010.
        bean.displayTime = QStringLiteral("2026-12-0%1 09:30").arg(number);
        // Alternates 1 and 0, so that both values occur in the list.
        bean.db_saveNet = number % 2;
        // Four pixels per millimetre: 40 x 30 gives a cover of 160 x 120.
        bean.editCoverData = gallery_dev::labelCover(QString::fromUtf8(cover), Qt::black, QSize(int(width * 4), int(height * 4)));
        beans << bean;
    }
    return beans;
}

} // namespace

void templateScenePictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    auto *dialog = new TemplateSceneDialog(QString(), AppFun::fill, applicationContext());
    TemplateSceneUtil *util = dialog->util();
    // Non-empty nodes are the sign that the dialog has built its own tree.
    gallery_dev::waitWhile([util] { return util->nodes.isEmpty(); });
    util->sceneClassification.children = {
        sampleClassification(QStringLiteral("g-retail"), QStringLiteral("Retail"),
                             {sampleClassification(QStringLiteral("g-shelf"), QStringLiteral("Shelf labels")),
                              sampleClassification(QStringLiteral("g-price"), QStringLiteral("Price tags"))}),
        sampleClassification(QStringLiteral("g-food"), QStringLiteral("Food")),
        sampleClassification(QStringLiteral("g-logistics"), QStringLiteral("Logistics"))};
    // The nodes are made from the classifications, so they are rebuilt after the children change.
    // The user's own branch stays as the dialog loaded it.
    util->nodes = TemplateSceneUtil::traverseNodes({util->myClassification, util->sceneClassification}, 0);
    util->treeController.roots = util->nodes;
    // Expanding comes after the new roots are set, as it works on the roots the controller holds
    // at that moment.
    util->treeController.expandAll();
    util->updateUI();
    TemplateContentUtil *list = dialog->contentPage()->pageUtil();
    // Waiting only now also covers a list load that is under way after the tree's refresh.
    gallery_dev::waitWhile([list] { return list->isLoading; });
    list->templates = samples();
    list->totalPage = 2;
    // Taken from the list just set, so it is the product label of 60 x 40; at(1) needs at least
    // two samples.
    list->defaultTemplate = list->templates.at(1);
    list->updateUI();
    g.save(QStringLiteral("template_scene_dialog"), gallery_dev::inCard(dialog), QSize(), gallery_dev::maskedBackdrop());
}

} // namespace gallery_template_scene

TAGWELL_GALLERY_PICTURES(gallery_template_scene::templateScenePictures);
