#include "views/home/feedback/record/feedback_record_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/feedback_uploads.h"
#include "views/image/preview/image_preview_bean.h"
#include "views/image/preview/image_preview_page.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPointer>


namespace {

QFuture<bool> behindLoading(QFuture<bool> work)
{
    return showLoading(std::move(work)).then([](const BNLoadingResult<bool> &done) {
        return done.value().value_or(false);
    });
}

} // namespace

FeedbackRecordUtil::FeedbackRecordUtil(EventBus &bus, QObject *parent) : QObject(parent), bus_(bus)
{
    connect(&emojiText_, &BNTextController::textChanged, this, [this](const QString &text) {
        if (ChatBean *shown = threadById(emojiThread_)) {
            shown->replayText = text;
            updateUI();
        }
    });
}

void FeedbackRecordUtil::loadConfig()
{
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (message.is<SearchBarRefreshFeedbackEvent>())
            onSearchBarRefresh();
        else if (message.is<FeedbackRefreshEvent>() || message.is<UserChangeEvent>())
            onRefresh();
        else if (message.is<FeedbackDeleteEvent>())
            onDeleted();
    });
}

QFuture<bool> FeedbackRecordUtil::loadData()
{
    const quint64 load = ++latestLoad_;
    if (!UserUtil::isLogin()) {
        isLoading = false;
        list.clear();
        updateUI();
        return QtFuture::makeReadyFuture(true);
    }
    isLoading = true;
    if (list.isEmpty())
        updateUI();
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("pn"), QString::number(page));
    options.queryParameters.addQueryItem(QStringLiteral("ps"), QString::number(pageSize));
    return netClient()
        .get<ChatPageBean>(QLatin1String(pagePath), [](const NetClient::Json &data) { return ChatPageBean::fromJson(data); },
                           options)
        .then(this, [this, load](const std::optional<ChatPageBean> &answer) {
            if (load != latestLoad_)
                return true;
            isLoading = false;
            totalPage = answer ? answer->total_page : 1;
            list = answer ? answer->list : QList<ChatBean>();
            for (ChatBean &shown : list)
                shown.replayText = QString();
            updateUI();
            return true;
        });
}

QFuture<bool> FeedbackRecordUtil::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> FeedbackRecordUtil::onSearchBarRefresh()
{
    return behindLoading(loadData());
}

QFuture<bool> FeedbackRecordUtil::onPageChange(int index)
{
    page = index + 1;
    updateUI();
    return behindLoading(loadData()).then([](bool) { return true; });
}

void FeedbackRecordUtil::onDeleted()
{
    if (totalPage == 1 || page == 1) {
        onRefresh();
        return;
    }
    if (list.size() == 1)
        --page;
    loadData();
}

ChatBean *FeedbackRecordUtil::thread(int row)
{
    return row >= 0 && row < list.size() ? &list[row] : nullptr;
}

ChatBean *FeedbackRecordUtil::threadById(const QString &id)
{
    for (ChatBean &shown : list) {
        if (shown.id == id)
            return &shown;
    }
    return nullptr;
}

void FeedbackRecordUtil::onReplay(int row)
{
    ChatBean *shown = thread(row);
    if (!shown)
        return;
    if (shown->replayOpen) {
        shown->replayOpen = false;
        shown->resetReplayContent();
    } else {
        shown->replayOpen = true;
    }
    updateUI();
}

void FeedbackRecordUtil::onSeeChats(int row)
{
    if (ChatBean *shown = thread(row)) {
        shown->showAllChats = !shown->showAllChats;
        updateUI();
    }
}

void FeedbackRecordUtil::onEmoji(QWidget *anchor, int row)
{
    ChatBean *shown = thread(row);
    if (!shown || !shown->replayText)
        return;
    shown->emojiOpen = true;
    emojiThread_ = shown->id;
    {
        const QSignalBlocker quiet(&emojiText_);
        emojiText_.setText(*shown->replayText);
    }
    updateUI();
    const QString id = shown->id;
    QPointer<FeedbackRecordUtil> self(this);
    showEmojiDialog(anchor, &emojiText_, {}).then(this, [self, id](const QVariant &) {
        if (ChatBean *closed = self ? self->threadById(id) : nullptr) {
            closed->emojiOpen = false;
            self->updateUI();
        }
    });
}

void FeedbackRecordUtil::onAddImage(int row)
{
    ChatBean *shown = thread(row);
    if (!shown)
        return;
    if (shown->replayImages.size() >= kMaxImages) {
        AppOverlay::toastKey(QStringLiteral("hint_feedback_img_limit"));
        return;
    }
    const QString id = shown->id;
    const auto picked = PickUtil::pickImage();
    // The picker runs its own event loop: the list may have been reloaded meanwhile.
    ChatBean *still = threadById(id);
    if (!picked || picked->bytes.isEmpty() || !still)
        return;
    still->replayImages.append(picked->bytes);
    updateUI();
}

void FeedbackRecordUtil::onDeleteImage(int index, int row)
{
    ChatBean *shown = thread(row);
    if (!shown || index < 0 || index >= shown->replayImages.size())
        return;
    shown->replayImages.removeAt(index);
    updateUI();
}

void FeedbackRecordUtil::onSeeImage(int index, int row)
{
    ChatBean *shown = thread(row);
    if (!shown)
        return;
    ImagePreviewBean bean{index, {}};
    for (const QByteArray &image : std::as_const(shown->replayImages))
        bean.images << image;
    showImagePreviewDialog(QVariant::fromValue(bean));
}

void FeedbackRecordUtil::setReplyText(int row, const QString &text)
{
    if (ChatBean *shown = thread(row))
        shown->replayText = text;
}

QFuture<bool> FeedbackRecordUtil::onSend(int row)
{
    ChatBean *shown = thread(row);
    if (!shown || !shown->replayText)
        return QtFuture::makeReadyFuture(false);
    if (shown->replayText->isEmpty() && shown->replayImages.isEmpty()) {
        // The reply's own hint, not the contact's: what is missing is the text.
        AppOverlay::toastKey(QStringLiteral("hint_feedback"));
        return QtFuture::makeReadyFuture(false);
    }
    const QString id = shown->id;
    QPointer<FeedbackRecordUtil> self(this);
    return behindLoading(sendData(*shown)).then(this, [self, id](bool sent) {
        if (!self || !sent)
            return false;
        if (ChatBean *done = self->threadById(id)) {
            done->resetReplayContent();
            done->replayOpen = false;
        }
        self->updateUI();
        self->loadData();
        return true;
    });
}

nlohmann::ordered_json FeedbackRecordUtil::replyBody(const ChatBean &thread, const QStringList &links)
{
    nlohmann::ordered_json body;
    body["belong"] = "FEEDBACK";
    body["target"] = thread.id.toStdString();
    body["content"] = thread.replayText.value_or(QString()).toStdString();
    body["artifacts"] = nlohmann::ordered_json::array();
    for (const QString &link : links)
        body["artifacts"].push_back({{"link", link.toStdString()}});
    return body;
}

QFuture<bool> FeedbackRecordUtil::sendData(const ChatBean &thread)
{
    return feedback_uploads::uploadInTurn(thread.replayImages)
        .then(qApp,
              [thread](const std::optional<QStringList> &links) {
                  if (!links)
                      return QtFuture::makeReadyFuture(false);
                  return netClient()
                      .post<NetResponse>(QLatin1String(replyPath), replyBody(thread, *links))
                      .then([](const std::optional<NetResponse> &answer) { return answer && !answer->failure(); });
              })
        .unwrap();
}

void FeedbackRecordUtil::onMore(QWidget *anchor, int row)
{
    if (const ChatBean *shown = thread(row))
        showFeedbackMoreDialog(anchor, QVariant::fromValue(*shown));
}

ImagePreviewBean FeedbackRecordUtil::webPreview(const QStringList &addresses, int index)
{
    ImagePreviewBean bean{index, {}};
    for (const QString &address : addresses) {
        const bool web = ImagePreviewItem::sourceOf(address) == ImagePreviewItem::Source::network;
        bean.images << (web ? QVariant(address) : QVariant(QByteArray()));
    }
    return bean;
}

QFuture<bool> FeedbackRecordUtil::remove(const ChatBean &thread, EventBus &bus)
{
    BNMessageAlertOptions options;
    options.title = DesignTranslation::tr("dialog_feedback_delete");
    options.negativeText = DesignTranslation::tr("generic_cancel");
    options.warning = true;
    const std::string id = thread.id.toStdString();
    return BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_feedback_delete_tip"), DesignTranslation::tr("generic_delete"),
                                                  options)
        .then(qApp,
              [id, &bus](std::optional<BNDialogButtonType> pressed) {
                  if (pressed != BNDialogButtonType::positive)
                      return QtFuture::makeReadyFuture(false);
                  const nlohmann::ordered_json body = {{"id", id}};
                  return showLoading(netClient().post<NetResponse>(QLatin1String(removePath), body))
                      .then(qApp, [&bus](const BNLoadingResult<std::optional<NetResponse>> &answer) {
                          const auto envelope = answer.value().value_or(std::nullopt);
                          if (!envelope || envelope->failure())
                              return false;
                          AppOverlay::toastKey(QStringLiteral("success_delete"));
                          bus.fire(FeedbackDeleteEvent{});
                          return true;
                      });
              })
        .unwrap();
}

void FeedbackRecordUtil::updateUI()
{
    if (rebuild)
        rebuild();
}

void FeedbackRecordUtil::close()
{
    subscription_.cancel();
}
