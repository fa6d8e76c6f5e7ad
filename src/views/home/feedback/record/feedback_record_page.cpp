#include "views/home/feedback/record/feedback_record_page.h"

#include "app/utils/guarded_call.h"
#include "app/utils/user_util.h"
#include "design/bn_number_pagination.h"
#include "design/design_translation.h"
#include "views/home/feedback/record/feedback_record_cell.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/scene/scene_empty_page.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

FeedbackRecordPage::FeedbackRecordPage(FeedbackRecordUtil *util, QWidget *parent) : QWidget(parent), util_(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    util_->rebuild = guardedCall(this, &FeedbackRecordPage::rebuild);
    rebuild();
}

void FeedbackRecordPage::rebuild()
{
    // The list keeps its scroll position across rebuilds of the same page.
    int scrolled = 0;
    if (content_) {
        if (auto *scroll = qobject_cast<QScrollArea *>(content_))
            scrolled = scroll->verticalScrollBar()->value();
        // A button of the old list may be running its click right now.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    if (util_->list.isEmpty()) {
        if (!UserUtil::isLogin()) {
            content_ = new SceneEmptyLoginPage;
        } else {
            SceneEmptyPageArgs args;
            args.text = DesignTranslation::tr(util_->isLoading ? QStringLiteral("refresh_header_loading")
                                                               : QStringLiteral("empty_data"));
            content_ = new SceneEmptyPage(args);
        }
    } else {
        content_ = buildList();
        qobject_cast<QScrollArea *>(content_)->verticalScrollBar()->setValue(scrolled);
    }
    layout()->addWidget(content_);
}

// The threads' badges, buttons and links are read once as the list is built: a new language builds it again.
void FeedbackRecordPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

QWidget *FeedbackRecordPage::buildList()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(30, 16, 30, 16);
    column->setSpacing(12);
    for (int row = 0; row < util_->list.size(); ++row) {
        FeedbackCellCallbacks callbacks;
        callbacks.onReplay = [this, row] { util_->onReplay(row); };
        callbacks.onMore = [this, row](QWidget *button) { util_->onMore(button, row); };
        callbacks.onSeeChats = [this, row] { util_->onSeeChats(row); };
        callbacks.reply.onEmoji = [this, row](QWidget *button) { util_->onEmoji(button, row); };
        callbacks.reply.onAddImage = [this, row] { util_->onAddImage(row); };
        callbacks.reply.onDeleteImage = [this, row](int index) { util_->onDeleteImage(index, row); };
        callbacks.reply.onSeeImage = [this, row](int index) { util_->onSeeImage(index, row); };
        callbacks.reply.onTextChanged = [this, row](const QString &text) { util_->setReplyText(row, text); };
        callbacks.reply.onSend = [this, row] { util_->onSend(row); };
        column->addWidget(new FeedbackRecordCell(util_->list[row], callbacks));
    }
    if (util_->totalPage > 1)
        column->addWidget(new BNNumberPagination(int(util_->totalPage), util_->page - 1,
                                                 [this](int index) { util_->onPageChange(index); }));
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

QList<FeedbackRecordCell *> FeedbackRecordPage::cells() const
{
    return content_ ? content_->findChildren<FeedbackRecordCell *>() : QList<FeedbackRecordCell *>();
}

BNNumberPagination *FeedbackRecordPage::pageBar() const
{
    return content_ ? content_->findChild<BNNumberPagination *>() : nullptr;
}
