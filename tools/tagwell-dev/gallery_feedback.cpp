// Gallery pictures of the feedback pane: the form with screenshots, and signed out.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/feedback/send/feedback_send_util.h"


namespace gallery_image_preview_detail {
// The screenshot-like pictures of the image viewer's gallery.
QByteArray screenshot(QColor header, QSize size);
} // namespace gallery_image_preview_detail

namespace gallery_feedback_detail {

using gallery_image_preview_detail::screenshot;

void feedbackPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), QStringLiteral("en_US"), key);
    });
    const QSize size(900, 640);
    const QString savedToken = CacheUtil::getToken();
    CacheUtil::setToken(QString());
    g.save("feedback_signed_out", new FeedbackPage, size);
    // The form as a signed-in user fills it.
    CacheUtil::setToken(QStringLiteral("gallery"));
    UserUtil::currentUser().id = QStringLiteral("80012345");
    {
        auto *page = new FeedbackPage;
        FeedbackSendUtil *form = page->sendUtil();
        form->contact.setText(QStringLiteral("ann@example.com"));
        form->onType(1);
        form->content.setText(QStringLiteral("The second copy of a label prints 2 mm lower than the first."));
        form->addImage(screenshot(QColor(0xFF3370FF), {160, 100}));
        form->addImage(screenshot(QColor(0xFFF53F3F), {160, 100}));
        g.save("feedback_form_screenshots", page, size);
    }
    UserUtil::resetUser();
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_feedback_detail

TAGWELL_GALLERY_PICTURES(gallery_feedback_detail::feedbackPictures);
