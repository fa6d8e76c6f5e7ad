// Gallery pictures of the feedback pane: the form with screenshots, the threads, and signed out.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "main/screens.h"
#include "views/home/feedback/feedback_page.h"
#include "views/home/feedback/feedback_tab_bar.h"
#include "views/home/feedback/record/feedback_more_dialog.h"
#include "views/home/feedback/record/feedback_record_page.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/scene/scene_tab_bar.h"

#include <nlohmann/json.hpp>

#include <QEnterEvent>
#include <QVBoxLayout>

namespace gallery_image_preview_detail {
// The screenshot-like pictures of the image viewer's gallery.
QByteArray screenshot(QColor header, QSize size);
} // namespace gallery_image_preview_detail

namespace gallery_feedback_detail {

using gallery_image_preview_detail::screenshot;

// Saves the signed-out page first, then the filled form, then the threads. The pages read shared
// state, so the login token, the signed-in user, the unread count and the translation lookup are
// all changed here, and the last lines put them back or reset them for whatever runs next.
void feedbackPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QSize size(900, 640);
    const ScreenContext context = applicationContext();
    // The token is replaced twice below, first by an empty one and then by a made-up one, so the
    // value found here has to be kept until the end.
    const QString savedToken = CacheUtil::getToken();
    CacheUtil::setToken(QString());
    g.save("feedback_signed_out", new FeedbackPage(context), size);
    // The form as a signed-in user fills it.
    CacheUtil::setToken(QStringLiteral("gallery"));
    // The same id is the sender_id of two of the replies further down, while the other three have
    // an empty sender. Changing it in only one place would break that link between the user and
    // the replies.
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("80012345"); });
    {
        auto *page = new FeedbackPage(context);
        FeedbackSendUtil *form = page->sendUtil();
        form->contact.setText(QStringLiteral("ann@example.com"));
        form->onType(1);
        form->content.setText(QStringLiteral("The second copy of a label prints 2 mm lower than the first."));
        // At 160 x 100 the picture has a header 40 pixels high and a single text bar: the loop
        // starts at y = 70 and stops before 80. The bar is 100 * (70 % 3 + 2) / 4 = 75 pixels
        // wide.
        form->addImage(screenshot(QColor(0xFF3370FF), {160, 100}));
        form->addImage(screenshot(QColor(0xFFF53F3F), {160, 100}));
        // The pointer rests on the second screenshot: its veil with the see and delete buttons shows.
        if (auto *shot = page->findChild<QWidget *>(QStringLiteral("image1"))) {
            QEnterEvent enter(QPointF(40, 40), QPointF(40, 40), QPointF(40, 40));
            // sendEvent() delivers the event before it returns and does not take ownership, so an
            // event on the stack is enough.
            QApplication::sendEvent(shot, &enter);
        }
        g.save("feedback_form_screenshots", page, size);
    }
    // The threads tab with a collapsed conversation and an open reply box. The page is fed directly, so
    // the picture needs no server.
    {
        SignedInUser::instance().change([](UserBean &user) { user.profile.nickname = QStringLiteral("Ann"); });
        // Set before the tab bar is built and cleared after the last picture, because the count is
        // static and would otherwise carry over into later pictures.
        UserUtil::unreadNum = 2;
        using Json = nlohmann::ordered_json;
        // The time serves as the reply's id as well, so two replies in one thread need different
        // times to keep their ids apart.
        auto reply = [](const char *sender, const char *content, const char *time) {
            return Json{{"id", time}, {"ctime", time}, {"content", content}, {"sender_id", sender}};
        };
        const Json first = {
            {"id", "t1"}, {"ctime", "2026-12-14T08:30:00Z"}, {"type", "BUG"},
            {"content", "The second copy of a label prints 2 mm lower than the first. Photo: https://example.com/p/1"},
            {"chats", Json::array({reply("", "Thank you! Which printer model do you use?", "2026-12-14T09:02:00Z"),
                                   reply("80012345", "A TW-200, firmware 1.4.", "2026-12-14T09:10:00Z"),
                                   reply("", "Please update to firmware 1.5 and try again.", "2026-12-14T09:31:00Z"),
                                   reply("80012345", "Done, still the same.", "2026-12-14T10:05:00Z"),
                                   reply("", "We could reproduce it and are working on a fix.", "2026-12-14T11:40:00Z")})}};
        // This thread has no "chats" key at all, so it also covers a conversation without replies.
        const Json second = {{"id", "t2"}, {"ctime", "2026-12-10T15:00:00Z"}, {"type", "FEATURE"},
                             {"content", "Please add a dark theme to the editor."}};
        auto *pane = new QWidget;
        pane->setStyleSheet(QStringLiteral("background: white;"));
        auto *column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        auto *tabs = new SceneTabController(pane);
        // Indexes count from zero, so this selects "mine_feedback_record", the second of the two
        // tabs given below.
        tabs->setIndex(1);
        column->addWidget(new FeedbackTabBar({QStringLiteral("mine_feedback"), QStringLiteral("mine_feedback_record")}, tabs,
                                             context.services.bus));
        // With the pane as parent, the thread list lives as long as the page that shows it and is
        // deleted with it.
        auto *threads = new FeedbackRecordUtil(context.services.bus, pane);
        threads->list = {ChatBean::fromJson(first), ChatBean::fromJson(second)};
        for (ChatBean &thread : threads->list)
            thread.replayText = QString();
        // Only the second thread gets the open box, the text and the picture.
        threads->list[1].replayOpen = true;
        threads->list[1].replayText = QStringLiteral("Even a darker canvas would help.");
        // At 80 pixels high the bar loop never runs, since 70 is not below 60, so this picture is
        // only a header and a frame.
        threads->list[1].replayImages = {screenshot(QColor(0xFF1D2129), {120, 80})};
        threads->totalPage = 2;
        // The stretch of 1 gives the page the height that the tab bar leaves over.
        column->addWidget(new FeedbackRecordPage(threads), 1);
        // The thread's menu, as its more button opens it.
        g.save("feedback_thread_menu", new FeedbackMoreDialog(threads->list[0], context.services.bus));
        g.save("feedback_threads", pane, QSize(900, 900));
        UserUtil::unreadNum = 0;
    }
    UserUtil::resetUser();
    // Comes after resetUser(), so the saved token is what stays, whatever the reset does to the
    // token.
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_feedback_detail

TAGWELL_GALLERY_PICTURES(gallery_feedback_detail::feedbackPictures);
