// Gallery pictures of the application foundation's own questions, in the chosen language, as the kit's message alert
// shows them.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/pick_util.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"

namespace gallery_app_detail {

QString chosen(const char *key)
{
    return AppTranslation::text(QLatin1String(key), gallery_dev::galleryLocale());
}

void appPictures(gallery_dev::Gallery &g)
{
    // The save dialog's refusal of a path inside the application's own folder.
    using Refusal = PickUtil::InternalPathRefusal;
    BNAlertOptions options;
    options.positiveText = chosen(Refusal::reselect);
    g.save("save_path_internal",
           gallery_dev::inCard(new BNAlertDialog(new BNAlertMessageWidget(chosen(Refusal::message)),
                                                 chosen(Refusal::cancel), {}, chosen(Refusal::title), options)),
           {}, gallery_dev::maskedBackdrop());
}

} // namespace gallery_app_detail

TAGWELL_GALLERY_PICTURES(gallery_app_detail::appPictures);
