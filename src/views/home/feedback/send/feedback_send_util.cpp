#include "views/home/feedback/send/feedback_send_util.h"

#include "app/app_version.h"
#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/current_printer.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/feedback_text_limit.h"
#include "views/home/feedback/feedback_uploads.h"
#include "views/image/preview/image_preview_bean.h"

#include <QPointer>

FeedbackSendUtil::FeedbackSendUtil(const SignedInUser &user, const CurrentPrinter &printer, EventBus &bus,
                                   const ScreenSettings &settings, QObject *parent)
    : QObject(parent), user_(user), printer_(printer), bus_(bus), device_(settings.netDevice)
{
}

void FeedbackSendUtil::loadConfig()
{
    userChanges_ = bus_.on<UserChangeEvent>([this](const UserChangeEvent &) {
        prefillContact();
        clearData();
    });
    languageChanges_ = bus_.on<LanguageChangeEvent>([this](const LanguageChangeEvent &) { updateUI(); });
}

void FeedbackSendUtil::loadData()
{
    types = {{QStringLiteral("feedback_suggest"), QStringLiteral("hint_recommendations"), QStringLiteral("SUGGESTION")},
             {QStringLiteral("feedback_bug"), QStringLiteral("hint_found_bugs"), QStringLiteral("BUG")},
             {QStringLiteral("feedback_function"), QStringLiteral("hint_desired_function"), QStringLiteral("FEATURE")},
             {QStringLiteral("feedback_other"), QStringLiteral("hint_other_problems"), QStringLiteral("OTHER")}};
    typeIndex = 0;
    typeValue = types.first().value;
    prefillContact();
}

void FeedbackSendUtil::prefillContact()
{
    if (!UserUtil::isLogin())
        return contact.setText(QString());
    const UserBean &user = user_.user();
    contact.setText(user.email.isEmpty() ? user.pnumber : user.email);
}

void FeedbackSendUtil::onType(int index)
{
    if (index < 0 || index >= types.size())
        return;
    typeIndex = index;
    typeValue = types[index].value;
    updateUI();
}

void FeedbackSendUtil::onEmoji(QWidget *button)
{
    showEmojiDialog(button, &content, [this] { updateUI(); });
}

void FeedbackSendUtil::addImage(const QByteArray &bytes)
{
    if (bytes.isEmpty() || images.size() >= kMaxImages)
        return;
    images << bytes;
    updateUI();
}

void FeedbackSendUtil::onSeeImage(int index)
{
    ImagePreviewBean bean{index, {}};
    for (const QByteArray &image : std::as_const(images))
        bean.images << image;
    showImagePreviewDialog(QVariant::fromValue(bean));
}

void FeedbackSendUtil::onDeleteImage(int index)
{
    if (index < 0 || index >= images.size())
        return;
    images.removeAt(index);
    updateUI();
}

int FeedbackSendUtil::length(const QString &text)
{
    return feedback_text::length(text);
}

QFuture<bool> FeedbackSendUtil::onSend()
{
    if (length(content.text().trimmed()) < kMinContent) {
        AppOverlay::toastKey(QStringLiteral("hint_feedback"));
        return QtFuture::makeReadyFuture(false);
    }
    if (contact.text().isEmpty()) {
        AppOverlay::toastKey(QStringLiteral("hint_contact"));
        return QtFuture::makeReadyFuture(false);
    }
    QPointer<FeedbackSendUtil> self(this);
    return showLoading(sendData()).then(this, [self](const BNLoadingResult<bool> &sent) {
        if (!self || !sent.value().value_or(false))
            return false;
        AppOverlay::toastKey(QStringLiteral("success_feedback"));
        self->bus_.fire(FeedbackRefreshEvent{});
        self->clearData();
        return true;
    });
}

nlohmann::ordered_json FeedbackSendUtil::body(const QStringList &links) const
{
    nlohmann::ordered_json body;
    body["type"] = typeValue.toStdString();
    body["app_version"] = AppVersion::text;
    const QString device = device_.get();
    if (!device.isEmpty())
        body["device_info"] = device.toStdString();
    body["content"] = content.text().toStdString();
    body["contact"] = contact.text().toStdString();
    body["artifacts"] = nlohmann::ordered_json::array();
    for (const QString &link : links)
        body["artifacts"].push_back({{"link", link.toStdString()}});
    if (!printer_.device().name.isEmpty()) {
        const nlohmann::ordered_json additional{{"version", 1}, {"payload", printer_.device().toJson()}};
        body["additional"] = additional.dump();
    }
    return body;
}

QFuture<bool> FeedbackSendUtil::sendData()
{
    QPointer<FeedbackSendUtil> self(this);
    return feedback_uploads::uploadInTurn(images)
        .then(this,
              [self](const std::optional<QStringList> &links) {
                  if (!self || !links)
                      return QtFuture::makeReadyFuture(false);
                  return netClient()
                      .post<NetResponse>(QLatin1String(submitPath), self->body(*links))
                      .then([](const std::optional<NetResponse> &answer) { return answer && !answer->failure(); });
              })
        .unwrap();
}

void FeedbackSendUtil::clearData()
{
    images.clear();
    content.setText(QString());
    typeIndex = 0;
    typeValue = types.isEmpty() ? QString() : types.first().value;
    updateUI();
}

void FeedbackSendUtil::updateUI()
{
    if (rebuild)
        rebuild();
}

void FeedbackSendUtil::close()
{
    userChanges_.cancel();
    languageChanges_.cancel();
}
