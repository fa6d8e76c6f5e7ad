// Gallery pictures of the data-row bar: thumbnails of a label filled from five data rows.
#include "gallery.h"
#include "gallery_product_rows.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"

namespace gallery_data_rows {

void dataRowPictures(gallery_dev::Gallery &g)
{
    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = QSizeF(50, 30);
    MivoraController editor(args);
    editor.importVariableStorages(gallery_dev::productLabelRows(editor, gallery_dev::productRows().size()));
    editor.updateVariableStoragesIndex(1);
    g.save(QStringLiteral("data_row_bar"), new VariableStoragesBar(&editor), QSize(900, VariableStoragesBar::kHeight));
}

} // namespace gallery_data_rows

TAGWELL_GALLERY_PICTURES(gallery_data_rows::dataRowPictures);
