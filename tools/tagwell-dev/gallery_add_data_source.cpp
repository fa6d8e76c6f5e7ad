// Gallery pictures of the add-data-source dialog: the full dialog on its Excel page with a chosen file, and
// an edited PostgreSQL connection alone in the single dialog.
#include "gallery.h"

#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_text_controller.h"
#include "main/screens.h"
#include "views/template/data_source/add/add_data_file/add_data_file_dialog.h"
#include "views/template/data_source/add/add_data_file/component/file_data_page.h"

#include <nlohmann/json.hpp>

namespace gallery_add_data_source {

// Draws both dialogs in the gallery's language and puts the stored language back at the end. There
// is no early return between the two switches. One added there would leave the whole run, and the
// stored setting, in the gallery's language.
void addDataSourcePictures(gallery_dev::Gallery &g)
{
    const QString language = AppSettings::language.get();
    // Stores the code first and then refreshes the locale and the loaded texts, so both refreshes
    // run with the new setting in place.
    const auto useLanguage = [](const QString &code) {
        SettingWrite::logged(AppSettings::language.set(code), "the language");
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    };
    // Must come before the dialogs are built, since their texts may be read in the constructor.
    useLanguage(gallery_dev::galleryLocale());

    // The path is only typed into the first file page's field; no file is picked here.
    auto *full = new AddDataFileDialog(applicationContext());
    full->filePage(0)->pathCtr()->setText(QStringLiteral("/home/ann/Documents/shelf prices.xlsx"));
    g.save(QStringLiteral("add_data_source_dialog"), gallery_dev::inCard(full), {}, gallery_dev::maskedBackdrop());

    // The connection's fields go through the same JSON parsing as a stored document, while the
    // password is set on the parsed object afterwards.
    DocBean doc = DocBean::fromJson(nlohmann::ordered_json{{"id", "gallery-pg"},
                                                           {"name", "Warehouse"},
                                                           {"type", "POSTGRES"},
                                                           {"link", "db.example.lan"},
                                                           {"db_port", "5432"},
                                                           {"db_username", "clerk"},
                                                           {"db_name", "stock"},
                                                           {"db_tables", "public.items"}});
    doc.db_password = QStringLiteral("secret");
    g.save(QStringLiteral("add_data_source_sql"), gallery_dev::inCard(new AddDataFileDialog(applicationContext(), doc, doc.docType)), {},
           gallery_dev::maskedBackdrop());

    // Runs after both saves, which have drawn and deleted their widgets by then.
    useLanguage(language);
}

} // namespace gallery_add_data_source

TAGWELL_GALLERY_PICTURES(gallery_add_data_source::addDataSourcePictures);
