#include "views/template/new_template/new_template_logic.h"

#include "app/utils/app_overlay.h"

// Until the label can be written, a save reports failure, so nothing is taken for saved.
QFuture<bool> NewTemplateLogic::onSave()
{
    AppOverlay::toastKey(QStringLiteral("failure_save"));
    return QtFuture::makeReadyFuture(false);
}
