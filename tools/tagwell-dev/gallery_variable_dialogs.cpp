// Gallery pictures of the variable dialogs: the list dialog with a few rows and the single-name dialog.
#include "gallery.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/label_variable_settings.h"
#include "vevuzevido/views/variable/label_variable_sing_settings.h"
#include "vevuzevido/views/variable/variable_list_item.h"

#include <QEnterEvent>
#include <QLineEdit>

namespace gallery_variable_dialogs_detail {

void variableDialogPictures(gallery_dev::Gallery &g)
{
    MivoraController controller;
    controller.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"), QStringList{"n1"}),
                                std::make_shared<LvVariableLink>(QStringLiteral("size")),
                                std::make_shared<LvVariableLink>(QStringLiteral("barcode"), QStringList{"n2"}),
                                std::make_shared<LvVariableLink>(QString())};
    {
        auto *dialog = new LabelVariableSettings(controller);
        // The second row as the pointer rests on it: handle and edit button show.
        VariableListItem *row = dialog->rows()[1];
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(row, &enter);
        g.save("variable_settings", dialog);
    }
    {
        controller.variableLinks.clear();
        g.save("variable_settings_empty", new LabelVariableSettings(controller));
    }
    {
        auto *dialog = new LabelVariableSingSettings(controller);
        dialog->nameField()->setText(QStringLiteral("price(1)"));
        g.save("variable_single_setting", dialog);
    }
    g.save("variable_single_setting_empty", new LabelVariableSingSettings(controller));
}

} // namespace gallery_variable_dialogs_detail

TAGWELL_GALLERY_PICTURES(gallery_variable_dialogs_detail::variableDialogPictures);
