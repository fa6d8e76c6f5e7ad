// Gallery pictures of the cloud document lists and the open-document dialog, served by the local API
// server: spreadsheets as tiles, database connections as rows, and the dialog over a window.
#include "gallery.h"
#include "gallery_api_server.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "app/window_app.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/cloud/config/cloud_arg.h"
#include "views/cloud/doc/cloud_doc_page.h"
#include "views/cloud/doc/cloud_doc_util.h"
#include "views/cloud/doc/open/cloud_doc_open_list_page.h"
#include "views/cloud/doc/open/cloud_doc_open_page.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/util/cloud_search_util.h"
#include "views/cloud/view/cloud_page.h"
#include "views/dialog/dialog_registry.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

namespace gallery_cloud_doc_detail {

namespace {

using Json = nlohmann::ordered_json;

// Holds six files and three database connections, so both kinds of list have something to show.
// The counter is raised before use: the first document is d-1 with day 03 and minute 11, the ninth
// is d-9 with day 11 and minute 19.
Json cloudDocuments()
{
    const struct {
        const char *name;
        const char *type;
        const char *extension;
    } docs[] = {{"Price list 2026.xlsx", "EXCEL", "xlsx"}, {"Shelf labels.xls", "EXCEL", "xls"},
                {"Freezer stock.xlsx", "EXCEL", "xlsx"},   {"Shipping.csv", "CSV", "csv"},
                {"Spring catalogue.pdf", "PDF", "pdf"},    {"Asset register.xlsx", "EXCEL", "xlsx"},
                {"Shop", "MYSQL", ""},                     {"Warehouse", "MYSQL", ""},
                {"Orders archive", "MYSQL", ""}};
    Json stored = Json::array();
    int n = 0;
    for (const auto &doc : docs) {
        ++n;
        stored.push_back({{"id", QStringLiteral("d-%1").arg(n).toStdString()},
                          {"name", doc.name},
                          {"type", doc.type},
                          {"extension", doc.extension},
                          {"link", "db.example.com"},
                          {"ctime", QStringLiteral("2026-12-%1T09:%2:00Z").arg(n + 2, 2, 10, QLatin1Char('0')).arg(10 + n).toStdString()}});
    }
    return stored;
}

// Turns the event loop until the list has stopped loading and holds a document, ten seconds at
// most. A null list returns at once, so callers can pass on a failed lookup.
void waitLoaded(const CloudDocUtil *util)
{
    QElapsedTimer waited;
    waited.start();
    while (util && (util->isLoading || util->documents.isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The cloud page showing the list at `index`, loaded, with `rows` of it ticked.
CloudPage *loadedPane(int index, bool grid, std::initializer_list<int> rows)
{
    auto *pane = new CloudPage(eventBus(), index);
    if (!grid)
        pane->searchUtil()->onSwitch(false);
    // Takes the body now showing, which the index given to the constructor chose. If it is not a
    // document list, the pane is returned without waiting or ticking.
    auto *list = qobject_cast<CloudDocPage *>(pane->navBar() ? pane->navBar()->currentBody() : nullptr);
    if (!list)
        return pane;
    list->util()->isGrid = grid;
    waitLoaded(list->util());
    // Rows are passed on unchecked, so callers give only rows their list has: {0, 2} needs at
    // least three documents, which the three connections provide.
    for (int row : rows)
        list->util()->onCheckOne(row);
    return pane;
}

} // namespace

// Draws two panes and then the open dialog, all signed in to one local server. Translations,
// token, overlay host and dialog hooks are shared by the whole process and are undone before the
// function ends.
void cloudDocPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QString savedToken = CacheUtil::getToken();
    {
        // The block ends the local server's life before the saved token returns, so that token is
        // not set while the client points at the local host.
        gallery_dev::GalleryApiServer api;
        if (api.started()) {
            api.server().addUser(QStringLiteral("ann"));
            // The key carries the user's name, the same one the token is issued for.
            api.server().setDocument(QStringLiteral("documents:ann"), cloudDocuments());
            netClient().storeToken(api.server().issueToken(QStringLiteral("ann")));
            CloudPage::install(eventBus());
            CloudDocPage::install(eventBus());
            const QSize size(1000, 640);
            // Row 1 is ticked in the tiles here, rows 0 and 2 in the database rows below.
            g.save("cloud_pane_docs_file", loadedPane(2, true, {1}), size);
            g.save("cloud_pane_docs_database", loadedPane(4, false, {0, 2}), size);

            auto *window = new QWidget;
            window->resize(1000, 680);
            // The host and the hooks are set before the dialog is asked for, so that it opens over
            // this window and not elsewhere.
            OverlayManager::instance().setHost(window);
            WindowApp::installDialogHooks(window);
            showCloudDocOpenDialog(QVariant::fromValue(CloudArg{AppFun::excel, QStringLiteral("Excel"), QString(), true}));
            // Gives the dialog a turn of the loop to be built before it is searched for among the
            // window's children.
            QCoreApplication::processEvents();
            auto *card = window->findChild<CloudDocOpenPage *>();
            // Without a card the wait is skipped and the window is drawn as it is.
            waitLoaded(card ? card->listPage()->util() : nullptr);
            // The size is passed explicitly, since the gallery would otherwise shrink the window
            // to its preferred size. With the margins the picture is 1032 by 712.
            g.save("cloud_pane_open_dialog", window, window->size());
            dismissCloudDocOpenDialog();
            // Saving has deleted the window, so the overlay manager must not keep it as its host.
            OverlayManager::instance().setHost(nullptr);
            AppOverlay::setDialogs({});
            netClient().storeToken(QString());
        }
    }
    // Forgets the sample user before the saved token is put back.
    UserUtil::resetUser();
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_cloud_doc_detail

TAGWELL_GALLERY_PICTURES(gallery_cloud_doc_detail::cloudDocPictures);
