/*
 * Signs the user in through a ticket confirmed elsewhere. loadData fetches the ticket and starts
 * the timer, whose ticks run checkData. An EXPIRED answer ends the polling and sets expired; a
 * CONFIRMED one with a token ends it and hands the login data to UserUtil. When that succeeds, the
 * login is announced on the bus, a toast is shown and the dialog is dismissed. Continuations use
 * guard_ as their context, so they are dropped once it is destroyed.
 */
#include "views/login/login_code_util.h"

#include "app/bean/login_bean.h"
#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_overlay.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_util.h"

#include <QUrlQuery>

LoginCodeUtil::LoginCodeUtil(EventBus &bus) : timer_(LoginTimer::create()), bus_(bus) {}

void LoginCodeUtil::rebuild()
{
    if (rebuildCallback)
        rebuildCallback();
}

QFuture<void> LoginCodeUtil::loadData()
{
    return netClient()
        .get<NetResponse>(QStringLiteral("/api/v1/auth/qrcode/generate"))
        .then(&guard_, [this](std::optional<NetResponse> envelope) {
            if (!envelope || envelope->err != 0 || !envelope->data || !envelope->data->is_string())
                return;
            expired = false;
            // Set before the polling starts, so its first tick asks about the new ticket.
            ticket = QString::fromStdString(envelope->data->get<std::string>());
            startPolling();
            rebuild();
        });
}

void LoginCodeUtil::startPolling()
{
    timer_->stop();
    timer_->start(kPollMs, [this] { checkData(); });
}

void LoginCodeUtil::stopPolling()
{
    timer_->stop();
}

bool LoginCodeUtil::isPolling() const
{
    return timer_->isActive();
}

QFuture<void> LoginCodeUtil::checkData()
{
    // Until the first ticket arrives there is nothing to ask the server about.
    if (ticket.isEmpty())
        return QtFuture::makeReadyFuture();
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("qrcode"), ticket);
    const auto mapper = [](const NetClient::Json &data) { return LoginCodeBean::fromJson(data); };
    return netClient()
        .get<LoginCodeBean>(QStringLiteral("/api/v1/auth/qrcode/check"), mapper, options)
        .then(&guard_, [this, asked = ticket](std::optional<LoginCodeBean> answer) {
            // Polls overlap on a slow server: an answer about an earlier ticket, or one that arrives after
            // the polling stopped, must neither cover the current ticket nor sign in twice.
            if (!answer || asked != ticket || !isPolling())
                return;
            if (answer->state == QLatin1String("EXPIRED")) {
                expired = true;
                stopPolling();
                rebuild();
            } else if (answer->state == QLatin1String("CONFIRMED") && !answer->login_info.token.isEmpty()) {
                // Stopping before the sign-in begins makes isPolling false, so an overlapping
                // answer about the same ticket is turned away above.
                stopPolling();
                UserUtil::dealLoginData(answer->login_info).then(&guard_, [this](bool signedIn) {
                    if (!signedIn)
                        return;
                    saveData();
                    AppOverlay::toastKey(QStringLiteral("success_login"));
                    dismissLoginDialog();
                });
            }
        });
}

void LoginCodeUtil::saveData()
{
    announceLogin(bus_);
}
