// Gallery pictures of the table panel's border preview.
#include "gallery.h"

#include "vevuzevido/views/edit_views/table_border_preview.h"

namespace gallery_table_panel {

// Every line style once, and a heavier red edge, so each stroke can be told apart.
TableBorderPreview *allStyles()
{
    const auto side = [](LvLineType type, double width, QRgb color = 0xFF000000) {
        return LvTableBorderSide(QColor::fromRgba(color), width, type, true);
    };
    auto *preview = new TableBorderPreview;
    preview->setSides({side(LvLineType::solidLine, 2), side(LvLineType::dottedLine, 1),
                       side(LvLineType::dottedLinePoint, 2), side(LvLineType::dottedLineOnePoint, 1),
                       side(LvLineType::dottedLineTwoPoint, 1), side(LvLineType::solidLine, 3, 0xFFFF0000)});
    return preview;
}

void tablePanelPictures(gallery_dev::Gallery &g)
{
    g.save(QStringLiteral("table_border_preview"), allStyles());
}

} // namespace gallery_table_panel

TAGWELL_GALLERY_PICTURES(gallery_table_panel::tablePanelPictures);
