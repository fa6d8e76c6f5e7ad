// Gallery pictures of the table panel, with a cell selection and without, and of its border preview.
#include "gallery_panels.h"

#include "vevuzevido/views/edit_views/table_border_preview.h"
#include "vevuzevido/views/edit_views/table_view.h"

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

    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = QSizeF(60, 40);
    MivoraController controller(args);
    for (const bool selected : {true, false}) {
        LabelNodeArgs base = LvTableNode::defaultBaseArgs();
        base.key = QStringLiteral("t");
        auto table = std::make_shared<MvTableNode>(QPointF(10, 10), QSizeF(90, 45), LvTableNodeArgs{}, base);
        if (selected) {
            table->selection = LvTableSelection(1, 1);
            table->horizontalBorderRows[1][1].type = LvLineType::dottedLine;
        }
        gallery_panels::savePanel<TableView>(
            g, QString::fromLatin1(selected ? "panel_table" : "panel_table_no_selection"), controller, table);
    }
}

} // namespace gallery_table_panel

TAGWELL_GALLERY_PICTURES(gallery_table_panel::tablePanelPictures);
