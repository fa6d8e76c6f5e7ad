// Gallery pictures of the cloud pane: the template list as tiles and as rows, served by the local API
// server, and the pane signed out.
#include "gallery.h"

#include "api_server/api_server.h"
#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/template/cloud_template_page.h"
#include "views/cloud/template/cloud_template_util.h"
#include "views/cloud/util/cloud_search_util.h"
#include "views/cloud/view/cloud_page.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace gallery_cloud_detail {

namespace {

// Builds nine stored templates, c-0 to c-8, each with its own update time. The day is n + 3 padded
// to two digits and the minute is 10 + n, so n = 0 gives day 03, minute 10 and n = 8 gives day 11,
// minute 18.
nlohmann::ordered_json cloudTemplates()
{
    const char *titles[] = {"Shelf tag", "Shipping label", "Price tag 50x30", "Freezer label", "Jar lid", "Asset tag",
                            "Cable flag", "Bread price tag", "Name badge"};
    // Paired with the titles by index, and the loop counts the titles only, so a new title needs a
    // size in the same place.
    const double sizes[][2] = {{40, 30}, {100, 150}, {50, 30}, {60, 40}, {50, 50}, {70, 25}, {35, 12}, {40, 30}, {90, 55}};
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (int n = 0; n < int(std::size(titles)); ++n)
        stored.push_back({{"id", QStringLiteral("c-%1").arg(n).toStdString()},
                          {"title", titles[n]},
                          {"metadata", {{"width", sizes[n][0]}, {"height", sizes[n][1]}}},
                          {"utime", QStringLiteral("2026-12-%1T09:%2:00Z").arg(n + 3, 2, 10, QLatin1Char('0')).arg(10 + n).toStdString()}});
    return stored;
}

// The pane with its template list loaded; ticks on the second and third tile.
CloudPage *loadedPane(bool grid)
{
    auto *pane = new CloudPage(eventBus());
    if (!grid)
        pane->searchUtil()->onSwitch(false);
    // A pane without a navigation bar, or with another kind of page first, makes the cast null;
    // the pane is then returned as it is, without waiting or ticking.
    auto *list = qobject_cast<CloudTemplatePage *>(pane->navBar() ? pane->navBar()->body(0) : nullptr);
    if (!list)
        return pane;
    CloudTemplateUtil *util = list->util();
    util->isGrid = grid;
    QElapsedTimer waited;
    waited.start();
    // An empty list counts as not loaded yet, which also covers the moment before loading starts.
    // After ten seconds the pane is drawn with whatever it has.
    while ((util->isLoading || util->templates.isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Indexes 1 and 2 need at least three templates, so a load that timed out gets no ticks.
    if (util->templates.size() > 2) {
        util->onCheckOne(1);
        util->onCheckOne(2);
    }
    return pane;
}

} // namespace

// Draws the signed-out pane first, while no token is set, then signs in to a local server for the
// two list pictures. The host, token and translation hook are process-wide, so they are put back
// for the picture sets that run later.
void cloudPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    // The gallery adds a margin of 16 on each side, so these pictures come out 1032 by 672.
    const QSize size(1000, 640);
    const QString savedToken = CacheUtil::getToken();
    CacheUtil::setToken(QString());
    UserUtil::resetUser();
    g.save("cloud_pane_signed_out", new CloudPage(eventBus()), size);

    QTemporaryDir serverDir;
    ApiServer server(serverDir.path());
    // An unset variable and an empty one both read as empty here, and both are unset again at the
    // end.
    const QByteArray savedHost = qgetenv(NetHost::developmentVariable);
    // If the server does not start, the two list pictures are skipped and the host is left
    // untouched.
    if (server.start()) {
        // The variable is set before the client is configured again, and the same order is kept
        // when the old host comes back.
        qputenv(NetHost::developmentVariable, server.origin().toUtf8());
        netClient().configNet();
        server.addUser(QStringLiteral("ann"));
        // The name after the colon matches the user the token is issued for.
        server.setDocument(QStringLiteral("templates:ann"), cloudTemplates());
        netClient().storeToken(server.issueToken(QStringLiteral("ann")));
        CloudPage::install(eventBus());
        g.save("cloud_pane_templates_grid", loadedPane(true), size);
        g.save("cloud_pane_templates_list", loadedPane(false), size);
        // The token of the local server is dropped before the client goes back to the former host.
        netClient().storeToken(QString());
        if (savedHost.isEmpty())
            qunsetenv(NetHost::developmentVariable);
        else
            qputenv(NetHost::developmentVariable, savedHost);
        netClient().configNet();
    }
    UserUtil::resetUser();
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_cloud_detail

TAGWELL_GALLERY_PICTURES(gallery_cloud_detail::cloudPictures);
