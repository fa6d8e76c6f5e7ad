// Gallery pictures of the recent-template lists: the home pane as a grid with the check bar and the
// cloud-quota tip, as a list, empty, and the open-template dialog. The lists show sample templates set
// on their controllers once their own load is done, so no database is changed.
#include "gallery.h"

#include "app/bean/doc_count_bean.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "views/template/local/template_local_page.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/local/template_local_search_util.h"
#include "views/template/open/template_open_local_page.h"
#include "views/template/open/template_open_page.h"


namespace gallery_template_lists {

namespace {

// Draws the local template pane in three states and the open-template dialog, each filled with
// made-up templates. samples() builds the beans in memory, and show() waits for a page's own load
// before it puts them on the page's util and refreshes it. Every picture starts from a freshly
// built widget. The pictures share FileUtil::lastDocCount, which is replaced for the run and put
// back at the end.
QList<TemplateBean> samples()
{
    struct Sample {
        const char *title;
        double width, height;
        // An empty netId stands for a template without a network copy; it decides both id and
        // db_saveNet below.
        const char *netId;
        bool external, broken, checked;
    };
    const Sample list[] = {{"Shelf tag", 40, 30, "c-1", false, false, true},
                           {"Shipping label", 100, 150, "", false, false, false},
                           {"Price tag 50x30", 50, 30, "c-2", false, false, true},
                           {"Freezer label", 60, 40, "", true, false, false},
                           {"Jar lid", 50, 50, "", false, true, false},
                           {"Asset tag", 70, 25, "c-3", false, false, false},
                           {"Cable flag", 35, 12, "", false, false, false}};
    QList<TemplateBean> beans;
    int n = 0;
    for (const Sample &s : list) {
        TemplateBean bean;
        bean.title = QLatin1String(s.title);
        bean.width = s.width;
        bean.height = s.height;
        bean.id = QLatin1String(s.netId);
        bean.db_local = 1;
        bean.db_id = QString::number(++n);
        // "c-1" gives 2, an empty id gives 0.
        bean.db_saveNet = bean.id.isEmpty() ? 0 : 2;
        // arg() fills only the literal, so a percent sign in the internal path is left alone. The
        // freezer label alone gets a path outside that folder; the first sample ends in /t1.tqz.
        bean.db_filePath = s.external ? QStringLiteral("/home/ann/Labels/%1.tqz").arg(bean.title)
                                      : CacheHelper::internalPath() + QStringLiteral("/t%1.tqz").arg(n);
        bean.localFileError = s.broken;
        bean.listSelected = s.checked;
        // Later samples get earlier days but later minutes: n = 1 gives 2026-12-14 09:15:00, n = 7
        // gives 2026-12-08 09:45:00. The day is padded to two digits.
        bean.displayTime = QStringLiteral("2026-12-%1 09:%2:00").arg(15 - n, 2, 10, QLatin1Char('0')).arg(10 + 5 * n);
        // The broken sample keeps no cover, as its file counts as unreadable. The others get six
        // pixels per millimetre, so 40 x 30 becomes 240 x 180, in colours that alternate with n.
        if (!s.broken)
            bean.editCoverData = gallery_dev::labelCover(bean.title, n % 2 ? QColor(0x33, 0x70, 0xFF) : QColor(0x22, 0x22, 0x22),
                                       QSize(int(s.width * 6), int(s.height * 6)));
        beans << bean;
    }
    return beans;
}

void waitLoaded(const TemplateLocalPageUtil *util)
{
    gallery_dev::waitWhile([util] { return util->isLoading; });
}

void show(TemplateLocalPageUtil *util, const QList<TemplateBean> &beans, int totalPage)
{
    // A load still running could replace the samples when it ends, so the wait has to come first.
    waitLoaded(util);
    util->templates = beans;
    util->totalPage = totalPage;
    // The count follows from the listSelected flags just set, so it is renewed before the page is
    // redrawn.
    util->updateCheckCount();
    util->updateUI();
}

} // namespace

void templateListPictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    // Kept as an optional, so that a count not yet known is put back as not known.
    const std::optional<DocCountBean> savedCount = FileUtil::lastDocCount;
    DocCountBean full;
    // A total equal to the limit, 50 of 50, stands for a full quota. It is set before the first
    // pane is built.
    full.total = 50;
    full.limit_total = 50;
    FileUtil::lastDocCount = full;
    {
        auto *pane = new TemplateLocalPage(eventBus());
        show(pane->pageUtil(), samples(), 3);
        g.save(QStringLiteral("template_local_page"), pane, QSize(900, 760));
    }
    {
        auto *pane = new TemplateLocalPage(eventBus());
        pane->searchUtil()->onSwitch(false);
        QList<TemplateBean> beans = samples();
        // Without checked rows the picture shows the plain list.
        for (TemplateBean &bean : beans)
            bean.listSelected = false;
        show(pane->pageUtil(), beans, 1);
        g.save(QStringLiteral("template_local_page_list"), pane, QSize(900, 640));
    }
    {
        auto *pane = new TemplateLocalPage(eventBus());
        show(pane->pageUtil(), {}, 1);
        g.save(QStringLiteral("template_list_empty"), pane, QSize(900, 560));
    }
    {
        auto *dialog = new TemplateOpenPage(eventBus());
        // Relies on tab 0 being the local page; if the tabs change order, this index must follow.
        auto *local = qobject_cast<TemplateOpenLocalPage *>(dialog->tab(0));
        QList<TemplateBean> beans = samples();
        for (TemplateBean &bean : beans)
            bean.listSelected = false;
        show(local->pageUtil(), beans, 2);
        g.save(QStringLiteral("template_open_dialog"), gallery_dev::inCard(dialog), {}, gallery_dev::maskedBackdrop());
    }
    FileUtil::lastDocCount = savedCount;
}

} // namespace gallery_template_lists

TAGWELL_GALLERY_PICTURES(gallery_template_lists::templateListPictures);
