/*
 * Loads the signed-in user, the cloud document count and the home banners, and turns them into the
 * texts and flags the right bar draws. Once loadConfig has subscribed, bus messages start these
 * loads again, and the count and banner loads end in updateUI, which calls the refresh callback.
 * The user and the count are read from shared places, the user record and FileUtil::lastDocCount,
 * so only the banners are held here. A banner answer is also written to the cache the constructor
 * reads, which gives a later bar something to show before its own request has ended.
 */
#include "views/home/index/home_right_bar_util.h"

#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "app/utils/locale_util.h"

#include <nlohmann/json.hpp>

HomeRightBarUtil::HomeRightBarUtil(SignedInUser &user, EventBus &bus, QObject *parent)
    : QObject(parent), banners(CacheUtil::getHomeAds()), user_(user), bus_(bus)
{
}

void HomeRightBarUtil::loadData()
{
    loadUserData();
    loadUserCloud();
    loadBannerData();
}

QFuture<void> HomeRightBarUtil::loadUserData()
{
    // The bar follows the record the load puts in place.
    return UserUtil::loadUser().then([](bool) {});
}

QFuture<void> HomeRightBarUtil::loadUserCloud()
{
    if (!UserUtil::isLogin())
        return QtFuture::makeReadyFuture();
    // The count handed over is ignored, because showUserCloud reads FileUtil::lastDocCount on the
    // redraw. With this as the context, the continuation is dropped if the object is destroyed
    // first.
    return FileUtil::docCount().then(this, [this](std::optional<DocCountBean>) {
        bus_.fire(CloudCountEvent{});
        updateUI();
    });
}

QFuture<void> HomeRightBarUtil::loadBannerData()
{
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters.addQueryItem(QStringLiteral("position"), QStringLiteral("HOME"));
    NetClient::Mapper<QList<BannerBean>> read = [](const NetClient::Json &data) {
        QList<BannerBean> list;
        // An answer that is not an array is read as an empty list, and entries that are not
        // objects are skipped.
        for (const auto &entry : data.is_array() ? data : NetClient::Json::array()) {
            if (entry.is_object())
                list << BannerBean::fromJson(entry);
        }
        return list;
    };
    return netClient()
        .get<QList<BannerBean>>(QStringLiteral("/api/v1/banner/show"), read, options)
        .then(this, [this](std::optional<QList<BannerBean>> answer) {
            if (!answer)
                return;
            // Seven banners are cut to the first five, while three stay three.
            banners = answer->mid(0, kBannerLimit);
            updateUI();
            SettingWrite::logged(CacheUtil::setHomeAds(banners), "the home ads");
        });
}

void HomeRightBarUtil::loadConfig()
{
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (message.is<UserChangeEvent>()) {
            // The user, then the quota of that user: the bar is drawn once, with both.
            FileUtil::lastDocCount.reset();
            // The old count was reset first, so showUserCloud stays false until the new user's
            // count is in. Signed out, loadUserCloud would return without a redraw, hence the
            // direct call.
            UserUtil::loadUser().then(this, [this](bool) {
                if (UserUtil::isLogin())
                    loadUserCloud();
                else
                    updateUI();
            });
        } else if (message.is<LanguageChangeEvent>()) {
            loadBannerData();
        } else if (message.is<CloudDocRefreshEvent>() || message.is<TemplateNetDeleteEvent>()
                   || message.is<TemplateNetRefreshEvent>()) {
            loadUserCloud();
        }
    });
}

void HomeRightBarUtil::dispose()
{
    // A load still running after this finds refresh empty in updateUI and draws nothing.
    subscription_.cancel();
    refresh = {};
}

void HomeRightBarUtil::onInfo(QWidget *anchor)
{
    if (UserUtil::isLogin())
        showMineDialog(anchor);
    else
        showLoginDialog();
}

void HomeRightBarUtil::updateUI()
{
    if (refresh)
        refresh();
}

bool HomeRightBarUtil::showUserCloud()
{
    return UserUtil::isLogin() && FileUtil::lastDocCount.has_value();
}

bool HomeRightBarUtil::isAfternoon()
{
    return TimeUtil::now().time().hour() >= kAfternoonHour;
}

QString HomeRightBarUtil::nameLine() const
{
    // A guest passes isLogin as well and is still invited to log in here, while idLine shows the
    // guest's id.
    if (!UserUtil::isLogin() || UserUtil::isGuestLogin())
        return DesignTranslation::tr("mine_to_login");
    return user_.user().profile.nickname;
}

QString HomeRightBarUtil::idLine() const
{
    if (!UserUtil::isLogin())
        return {};
    const QString id = user_.user().id;
    if (UserUtil::isGuestLogin())
        return DesignTranslation::tr("generic_tourists") + QLatin1Char(' ') + id;
    return LocaleUtil::marks().labelled(DesignTranslation::tr("mine_TWID"), id);
}

QString HomeRightBarUtil::avatar() const
{
    return UserUtil::isLogin() ? user_.user().profile.avatar : QString();
}
