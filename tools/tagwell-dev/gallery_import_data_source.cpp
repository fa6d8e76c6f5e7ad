// Gallery pictures of the data-source import dialog: new text, barcode and QR nodes made from three
// columns, and a bound label shown read-only with its break-link button.
#include "gallery.h"

#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/overlay_manager.h"
#include "ostrel/lv_barcode_type.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "main/screens.h"
#include "views/template/data_source/import/import_data_source_dialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace gallery_import_data_source {

// A 60 x 40 mm label with a heading and, for each variable, a text node bound to it.
TemplateBean shelfLabel(const QStringList &variables)
{
    // The controller is needed only to build the document. It ends with this function, and the
    // bean carries the result as exported JSON.
    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = QSizeF(60, 40);
    MivoraController controller(args);
    controller.add(std::make_shared<MvTextNode>(QStringLiteral("head"), QStringLiteral("head"), QPointF(100, 4),
                                                QStringLiteral("Tea shop"), 12, 0),
                   false);
    // The keys are v0, v1 and so on, with the nodes 30 apart, at y = 40 and 70 for two variables.
    // A node is added before it is linked, because the link refers to it by key. An empty list
    // leaves only the heading.
    for (int i = 0; i < variables.size(); ++i) {
        const QString key = QStringLiteral("v") + QString::number(i);
        auto node = std::make_shared<MvTextNode>(key, key, QPointF(10, 40 + 30 * i), QStringLiteral("text"), 12, 0);
        controller.add(node, false);
        controller.newVariableLink(variables.at(i), {key});
    }
    TemplateBean bean;
    bean.title = QStringLiteral("Shelf");
    bean.width = 60;
    bean.height = 40;
    // Exported after the last node and link are in. The width and height above repeat the
    // controller's size and must be changed with it.
    bean.editJsonString = controller.exportJson();
    return bean;
}

// The cells of each row stand in the order of the columns: name, code, link. The third row carries
// false where the others carry true, so both states of a row appear.
QList<TableRowData> goods()
{
    return {{true, {"Green tea", "5901234123457", "https://tagwell.example/g"}},
            {true, {"Black tea", "4006381333931", "https://tagwell.example/b"}},
            {false, {"White tea", "9780201379624", "https://tagwell.example/w"}},
            {true, {"Oolong", "5012345678900", "https://tagwell.example/o"}}};
}

QWidget *dialog(ImportDataRelationMode mode, const TemplateBean &label, QList<TableHeadData> heads)
{
    ImportDataSourceDialog::Args args;
    args.docBean = DocBean({.id = QStringLiteral("1"), .name = QStringLiteral("tea_goods.xlsx"),
                            .extension = QStringLiteral("xlsx"), .type = QStringLiteral("EXCEL"),
                            .cur_sheet_name = QStringLiteral("Goods"), .all_sheets = {QStringLiteral("Goods")},
                            .docType = FileDocType::excel});
    args.relationMode = mode;
    args.templateBean = label;
    args.earlier.headDataList = std::move(heads);
    args.earlier.rowDataList = goods();
    auto *view = new ImportDataSourceDialog(std::move(args), applicationContext());
    // The first load runs behind the loading overlay once the event loop turns.
    QElapsedTimer waited;
    waited.start();
    // Turns the event loop at least once. The 100 ms minimum covers the time before the overlay
    // comes up, when isLoading() is still false. An overlay that closes after 30 ms still means
    // waiting until 100, one that closes after 400 ends the wait then, and after 5 seconds it
    // gives up.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while ((OverlayManager::instance().isLoading() || waited.elapsed() < 100) && waited.elapsed() < 5000);
    return gallery_dev::inCard(view);
}

// The dialog's texts follow the application's language setting, so the gallery's locale is stored
// there for both pictures and the earlier language is put back at the end.
void importDataSourcePictures(gallery_dev::Gallery &g)
{
    const QString language = AppSettings::language.get();
    SettingWrite::logged(AppSettings::language.set(gallery_dev::galleryLocale()), "the language");
    // The setting has to be written first, since the locale and then the texts are refreshed to
    // follow it.
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();

    QList<TableHeadData> columns = {TableHeadData(0, "Name", "Name", true), TableHeadData(1, "Code", "Code", true),
                                    TableHeadData(2, "Link", "Link", true)};
    // Column 0 keeps its default node code, so the three columns give a text, a barcode and a QR
    // node.
    columns[1].trfNodeCode = NodeCode::barcode;
    // value(1) falls back to a default-constructed type if there is no entry 1, where indexing
    // would not.
    columns[1].trfBarcodeType = LvBarcodeType::defBarcodeTypes().value(1);
    columns[2].trfNodeCode = NodeCode::qrcode;
    g.save(QStringLiteral("import_data_source_transform"),
           dialog(ImportDataRelationMode::transform, shelfLabel({}), columns), {}, gallery_dev::maskedBackdrop());

    QList<TableHeadData> bound = {TableHeadData(0, "Name", "Name", true), TableHeadData(1, "Code", "Code", true),
                                  TableHeadData(2, "Link", "Link", false)};
    // These names must be the ones passed to shelfLabel() below, or the columns would refer to
    // variables that the label does not have. The third column stays unbound.
    bound[0].variable = QStringLiteral("name");
    bound[1].variable = QStringLiteral("code");
    g.save(QStringLiteral("import_data_source_break_link"),
           dialog(ImportDataRelationMode::breakLink, shelfLabel({QStringLiteral("name"), QStringLiteral("code")}), bound),
           {}, gallery_dev::maskedBackdrop());

    // Repeats the three steps from the start, in the same order, with the saved language.
    SettingWrite::logged(AppSettings::language.set(language), "the language");
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}

} // namespace gallery_import_data_source

TAGWELL_GALLERY_PICTURES(gallery_import_data_source::importDataSourcePictures);
