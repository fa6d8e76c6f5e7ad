#include "views/home/feedback/feedback_page.h"

#include "views/home/feedback/send/feedback_send_page.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/home/index/home_panes.h"

#include <QVBoxLayout>

FeedbackPage::FeedbackPage(QWidget *parent)
    : QWidget(parent)
    , sendUtil_(new FeedbackSendUtil(this))
{
    sendUtil_->loadConfig();
    sendUtil_->loadData();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new FeedbackSendPage(sendUtil_));
}

FeedbackPage::~FeedbackPage()
{
    sendUtil_->close();
}

void FeedbackPage::install()
{
    // The pane keeps its form while other panes show.
    HomePanes::install(AppFun::feedback, [](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        if (auto *page = qobject_cast<FeedbackPage *>(shown))
            return page;
        return new FeedbackPage;
    });
}
