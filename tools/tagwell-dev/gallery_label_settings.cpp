// Gallery pictures of the label settings panel in millimetres (two columns, a background colour) and in
// inches (a circular label).
#include "gallery_panels.h"

#include "vevuzevido/views/edit_views/label_settings_view.h"

namespace gallery_label_settings {

void labelSettingsPictures(gallery_dev::Gallery &g)
{
    MivoraControllerArgs mm;
    mm.locale = QLocale(gallery_dev::galleryLocale());
    mm.size = QSizeF(60, 40);
    mm.columnCount = 2;
    mm.backgroundColor = QColor::fromRgba(0xFFFFF4D6);
    MivoraController metric(mm);
    gallery_panels::savePanel<LabelSettingsView>(g, QStringLiteral("panel_label_settings_mm"), metric, 700);

    MivoraControllerArgs inch;
    inch.locale = mm.locale;
    inch.size = QSizeF(50.8, 50.8);
    inch.circular = true;
    inch.unitType = MvUnitType::inch;
    MivoraController imperial(inch);
    gallery_panels::savePanel<LabelSettingsView>(g, QStringLiteral("panel_label_settings_inch"), imperial, 700);
}

} // namespace gallery_label_settings

TAGWELL_GALLERY_PICTURES(gallery_label_settings::labelSettingsPictures);
