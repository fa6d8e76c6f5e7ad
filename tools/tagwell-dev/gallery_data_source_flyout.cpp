// Gallery picture of the data-source flyout with a signed-in user's documents of every listed kind, as the
// local API server lists them.
#include "gallery.h"

#include "gallery_api_server.h"

#include "app/generated/app_translation.h"
#include "design/design_translation.h"
#include "views/template/data_source/add/add_dropdown/add_data_source_dropdown.h"

#include <QDeadlineTimer>

#include <nlohmann/json.hpp>

namespace gallery_data_source_flyout {

using Json = nlohmann::ordered_json;

constexpr int kShadowRoom = 12;

void flyoutPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    gallery_dev::GalleryApiServer api;
    ApiServer &server = api.server();
    if (api.started()) {
        server.addUser(QStringLiteral("ada"));
        netClient().storeToken(server.issueToken(QStringLiteral("ada")));
        server.setDocument(QStringLiteral("documents:ada"),
                           Json::array({{{"id", "1"}, {"name", "Shop prices (POSTGRES)"}, {"type", "POSTGRES"}},
                                        {{"id", "2"}, {"name", "warehouse"}, {"type", "MYSQL"}},
                                        {{"id", "3"}, {"name", "goods_gbk.csv"}, {"type", "CSV"}, {"extension", "csv"}},
                                        {{"id", "4"}, {"name", "Autumn labels, shelf edge and price cards of every store.xlsx"},
                                         {"type", "EXCEL"}, {"extension", "xlsx"}}}));
    }
    auto *flyout = new AddDataSourceDropdown;
    for (QDeadlineTimer deadline(5000); flyout->isLoading() && !deadline.hasExpired();)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The card's shadow is drawn by whatever holds it, as the flyout layer does in the window.
    auto *holder = new QWidget;
    flyout->setParent(holder);
    flyout->move(kShadowRoom, kShadowRoom);
    g.save(QStringLiteral("data_source_flyout"), holder, flyout->size() + QSize(2 * kShadowRoom, 2 * kShadowRoom));
    netClient().storeToken(QString());
    gallery_dev::installSampleTexts();
}

} // namespace gallery_data_source_flyout

TAGWELL_GALLERY_PICTURES(gallery_data_source_flyout::flyoutPictures);
