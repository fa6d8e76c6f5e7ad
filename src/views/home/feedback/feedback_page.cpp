/*
 * Builds the feedback pane from a tab bar over a stack of two pages, the form and the threads. The
 * tab controller holds the selected index: the bar changes it, and its signal makes the stack
 * follow. Two util objects load the data and are handed to the pages. Replies are marked as read
 * when the threads come into view, and also when the user changes while they are showing.
 */
#include "views/home/feedback/feedback_page.h"

#include "app/utils/app_events.h"
#include "app/utils/user_util.h"
#include "views/home/feedback/feedback_tab_bar.h"
#include "views/home/feedback/record/feedback_more_dialog.h"
#include "views/home/feedback/record/feedback_record_page.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/home/feedback/send/feedback_send_page.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_tab_bar.h"
#include "views/screen_context.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kThreadsTab = 1;

} // namespace

FeedbackPage::FeedbackPage(const ScreenContext &context, QWidget *parent)
    : QWidget(parent)
    , sendUtil_(new FeedbackSendUtil(context.services.user, context.services.printer, context.services.bus,
                                     context.settings, this))
    , recordUtil_(new FeedbackRecordUtil(context.services.bus, this))
{
    // The subscription is made while tabs_ is still null, hence the check. A user change on the
    // form tab leaves the replies unread.
    userChanges_ = context.services.bus.on<UserChangeEvent>([this](const UserChangeEvent &) {
        if (UserUtil::isLogin() && tabs_ && tabs_->index() == kThreadsTab)
            UserUtil::readAllMarkFeedback();
    });
    keys_ = {QStringLiteral("mine_feedback"), QStringLiteral("mine_feedback_record")};
    int start = 0;
    // With unread replies the pane opens on the threads, index 1, and marks them read here,
    // because the signal handler that does so on a switch is not connected yet.
    if (UserUtil::unreadNum > 0) {
        UserUtil::readAllMarkFeedback();
        start = kThreadsTab;
    }
    tabs_ = new SceneTabController(this);
    tabs_->setIndex(start);
    sendUtil_->loadConfig();
    sendUtil_->loadData();
    recordUtil_->loadConfig();
    recordUtil_->loadData();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabBar_ = new FeedbackTabBar(keys_, tabs_, context.services.bus);
    column->addWidget(tabBar_);
    // Only the tab bar switches pages: the stack has no gesture of its own.
    stack_ = new QStackedWidget;
    stack_->addWidget(new FeedbackSendPage(sendUtil_));
    recordPage_ = new FeedbackRecordPage(recordUtil_);
    stack_->addWidget(recordPage_);
    // The index was set before the connection below exists, so the stack has to be brought to the
    // start page by hand. The pages are added in the order of keys_, which keeps stack and tab
    // indexes equal.
    stack_->setCurrentIndex(start);
    column->addWidget(stack_, 1);
    connect(tabs_, &SceneTabController::indexChanged, this, [this](int index) {
        stack_->setCurrentIndex(index);
        if (index == kThreadsTab && UserUtil::isLogin())
            UserUtil::readAllMarkFeedback();
    });
}

FeedbackPage::~FeedbackPage()
{
    // The utils are children of this page and are deleted only after this body, so they can still
    // be closed here.
    sendUtil_->close();
    recordUtil_->close();
    userChanges_.cancel();
}

void FeedbackPage::install(const ScreenContext &context)
{
    FeedbackMoreDialog::installPage(context.services.bus);
    // The pane keeps its form and threads while other panes show.
    HomePanes::install(AppFun::feedback, [context](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        // A feedback page already shown is returned as it is; otherwise a new one is built from
        // the captured copy of the context.
        if (auto *page = qobject_cast<FeedbackPage *>(shown))
            return page;
        return new FeedbackPage(context);
    });
}
