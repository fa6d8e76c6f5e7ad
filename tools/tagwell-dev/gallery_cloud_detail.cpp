// Gallery picture of a cloud spreadsheet's detail view with its sheet box, read by the local API server.
#include "gallery.h"
#include "gallery_api_server.h"

#include "app/generated/app_translation.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/cloud/doc/detail/cloud_doc_detail_page.h"
#include "views/cloud/view/cloud_page.h"

namespace gallery_cloud_data_detail {

namespace {

// Adjacent literals join into one CSV text: a header and six rows of four columns.
const QByteArray kGoods = "Item,Barcode,Price,Shelf\n"
                          "Apple,6901234567890,3.50,A1\n"
                          "Banana,6909876543210,2.00,A1\n"
                          "Cherry jam,6900000000017,12.80,B4\n"
                          "Rye bread,6900000000024,4.20,C2\n"
                          "Green tea,6900000000031,9.90,D3\n"
                          "Olive oil 1 L,6900000000048,15.60,D5\n";

} // namespace

// Uploads a small CSV to the local server, then opens it in the cloud pane through the same event
// bus the pane listens on. Each wait is capped at ten seconds, so a stalled step cannot hang the
// gallery.
void cloudDetailPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QString savedToken = CacheUtil::getToken();
    {
        // Lives in its own block so that its destructor puts the former host back before the user
        // and token are restored below.
        gallery_dev::GalleryApiServer api;
        if (api.started()) {
            ApiServer &server = api.server();
            server.addUser(QStringLiteral("ann"));
            netClient().storeToken(server.issueToken(QStringLiteral("ann")));
            const QFuture<QString> uploaded = RequestUploadClient::uploadFileData(kGoods, QStringLiteral("shelf goods.csv"));
            gallery_dev::waitWhile([uploaded] { return !uploaded.isFinished(); });
            // Asking a future for its result blocks until there is one, so the count is checked
            // first. A failed or timed-out upload gives an empty link, and the picture is skipped.
            const QString link = uploaded.isValid() && uploaded.resultCount() > 0 ? uploaded.result() : QString();
            if (!link.isEmpty()) {
                CloudDocDetailPage::install(eventBus());
                // The pane has to exist before the event is fired, or nothing would be there to
                // open the detail view.
                auto *pane = new CloudPage(eventBus());
                eventBus().fire(CloudDocDetailShowEvent{std::make_shared<const DocBean>(
                    DocBean({.id = "d1", .name = "shelf goods.csv", .link = link, .extension = "csv",
                             .encoding = "utf-8", .type = "CSV", .docType = FileDocType::csv}))});
                // The bus delivers the event on the next turn of the loop.
                gallery_dev::waitWhile([pane] { return !pane->detailView(); });
                // Waits for the first read so the sheet has its rows when drawn. If no detail view
                // came up, the cast is null and the pane is drawn as it stands.
                if (auto *detail = qobject_cast<CloudDocDetailPage *>(pane->detailView()))
                    gallery_dev::waitWhile([detail] { return !detail->firstRead().isFinished(); });
                g.save("cloud_pane_detail_sheet", pane, QSize(1000, 640));
                // Clears the process-wide builder once the picture is taken, so it does not carry
                // over to later picture sets.
                CloudPage::setDetailBuilder({});
            }
            // Still inside the block, while the client talks to the local server.
            netClient().storeToken(QString());
        }
    }
    UserUtil::resetUser();
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_cloud_data_detail

TAGWELL_GALLERY_PICTURES(gallery_cloud_data_detail::cloudDetailPictures);
