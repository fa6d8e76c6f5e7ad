// Gallery pictures of the fill page's scan settings (one row on the scanner, one with a fixed value, one
// empty) and of the publishing dialog.
#include "gallery.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/overlay_manager.h"
#include "views/template/scene/setting/scan_setting_dialog.h"
#include "views/template/upload/template_upload_logic.h"
#include "views/template/upload/template_upload_page.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace gallery_template_upload {

namespace {

// Draws the scan settings dialog with three kinds of rows and the publishing dialog fed by an API
// server run inside this process. templateUploadPictures() sets language and unit for both
// pictures and restores them last. uploadPicture() points the net client at its own server and
// swaps the shared classification catalogue, then waits for the page's answers before saving. It
// undoes both changes before the server goes out of scope.
ClassificationBean classification(const char *id, const char *name, const char *parent = "")
{
    ClassificationBean bean;
    bean.id = QString::fromLatin1(id);
    bean.name = QString::fromUtf8(name);
    bean.parent = QString::fromLatin1(parent);
    return bean;
}

// The publishing dialog of a shelf label with variables, with the label stock and the feature tags the
// local API server offers.
void uploadPicture(gallery_dev::Gallery &g)
{
    // Declared before the server, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir serverDir;
    ApiServer server(serverDir.path());
    const QByteArray savedHost = qgetenv(NetHost::developmentVariable);
    // Nothing has been changed up to here, so leaving needs no restoring; the picture is just not
    // made.
    if (!server.start())
        return;
    qputenv(NetHost::developmentVariable, server.origin().toUtf8());
    // The client is configured again after the variable is set, so that it takes up the server's
    // address before the page sends its requests.
    netClient().configNet();
    // The specification_id has to equal the one in the bean's metadata below, spec-40x30, for this
    // stock to belong to the label.
    server.setDocument(QStringLiteral("consumables"),
                       nlohmann::ordered_json::array({{{"id", "c-1"},
                                                       {"title", "Direct thermal paper 40 x 30 mm"},
                                                       {"specification_id", "spec-40x30"}}}));
    // The catalogue is shared by the whole process, so its former content is kept for the end of
    // the function.
    const QList<ClassificationBean> savedCatalogue = Catalogues::instance().classification_structures.get();
    ClassificationBean food = classification("g-food", "Food");
    // The children name g-food as their parent, matching the id of the bean that holds them.
    food.children = {classification("g-bakery", "Bakery", "g-food"), classification("g-drinks", "Drinks", "g-food")};
    Catalogues::instance().classification_structures.set({food, classification("g-retail", "Retail")});

    TemplateBean bean;
    bean.title = QStringLiteral("Bread price tag");
    bean.width = 40;
    bean.height = 30;
    bean.customized = 1;
    bean.labels = QStringLiteral("goods");
    bean.metadata.specification_id = QStringLiteral("spec-40x30");
    // Lists the parent and then the child, both of which exist in the catalogue set above.
    bean.classifications = {food, classification("g-bakery", "Bakery", "g-food")};
    bean.editCoverData = gallery_dev::labelCover(QStringLiteral("Bread"), Qt::black, QSize(320, 240));
    auto *page = new TemplateUploadPage(Catalogues::instance(), eventBus(), OverlayManager::instance(), bean);
    // A reference, not a copy: the loop below sees the answers as they arrive in the page's logic.
    const TemplateUploadState &state = page->logic().state;
    QElapsedTimer waited;
    waited.start();
    // Both answers are needed, the feature tags and the stock's title, and they may come in either
    // order. After ten seconds the picture is saved with whatever has arrived.
    while ((state.features.isEmpty() || state.consumable.title.isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    g.save(QStringLiteral("template_upload_dialog"), gallery_dev::inCard(page), {}, gallery_dev::maskedBackdrop());

    Catalogues::instance().classification_structures.set(savedCatalogue);
    // qgetenv gives an empty array for an unset variable, so an empty value means removing it
    // again rather than setting it to nothing.
    if (savedHost.isEmpty())
        qunsetenv(NetHost::developmentVariable);
    else
        qputenv(NetHost::developmentVariable, savedHost);
    // Takes the client off the local server, which stops existing when this function returns.
    netClient().configNet();
}

} // namespace

void templateUploadPictures(gallery_dev::Gallery &g)
{
    const QString language = AppSettings::language.get();
    // Used for the switch and for the way back, so both renew the locale and the texts after the
    // setting is written.
    const auto useLanguage = [](const QString &code) {
        SettingWrite::logged(AppSettings::language.set(code), "the language");
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    };
    useLanguage(gallery_dev::galleryLocale());
    const UnitType unit = CacheUtil::getUnit();
    SettingWrite::logged(CacheUtil::setUnit(UnitType::mm), "the length unit");

    // A row without text and a row with an empty text differ: nullopt, which {} also gives, means
    // no value at all. The first and third rows thus differ only in scanInput.
    const auto row = [](const char *variable, std::optional<QString> text, bool scanInput) {
        return WrapperVariableBean{std::make_shared<LvVariableLink>(QString::fromUtf8(variable)), std::move(text),
                                   scanInput};
    };
    g.save(QStringLiteral("scan_setting_dialog"),
           gallery_dev::inCard(new ScanSettingDialog(OverlayManager::instance(), {row("Product code", std::nullopt, true),
                                                      row("Product name", QStringLiteral("Green tea 250 g"), false),
                                                      row("Best before, printed on the lid of every jar", {}, false)})),
           {}, gallery_dev::maskedBackdrop());

    // Runs before the unit and language are restored, so that both pictures share them.
    uploadPicture(g);
    SettingWrite::logged(CacheUtil::setUnit(unit), "the length unit");

    useLanguage(language);
}

} // namespace gallery_template_upload

TAGWELL_GALLERY_PICTURES(gallery_template_upload::templateUploadPictures);
