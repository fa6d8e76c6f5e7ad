/*
 * Takes a chosen host through a chain of steps, each able to stop it with false: the host must be
 * accepted, the user must agree to exit, the setting must be stored and the preferences must be
 * written. Only then is the token dropped, if the new host may not share it, and the application
 * closed.
 */
#include "views/menus/host_picker.h"

#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/setting_write.h"
#include "design/bn_dialog_helper.h"
#include "views/main/app_channel.h"

#include <QApplication>

QStringList HostPicker::hostList()
{
    const QString test = QStringLiteral(TAGWELL_TEST_API);
    return {test, test, NetHost::regionalHost(), NetHost::globalHost()};
}

// Order and duplicates are kept, so the test host, listed twice, is offered twice when it is
// accepted.
QStringList HostPicker::offered(const QStringList &hosts)
{
    QStringList accepted;
    for (const QString &host : hosts) {
        if (NetHost::acceptedHost(host))
            accepted << host;
    }
    return accepted;
}

QFuture<QVariant> HostPicker::show(const ScreenSettings &settings, const QStringList &hosts)
{
    return BNDialogHelper::showSinglePickerDialog<QString>([](const QString &host) { return host; }, offered(hosts))
        .then(qApp,
              [settings](std::optional<QString> host) {
                  if (!host)
                      return QtFuture::makeReadyFuture(QVariant());
                  // The caller of show gets an empty QVariant whether the choice went through, was
                  // refused or was never made.
                  return choose(settings, *host).then([](bool) { return QVariant(); });
              })
        .unwrap();
}

QFuture<bool> HostPicker::choose(const ScreenSettings &settings, const QString &host)
{
    // Checked again because choose can be called without the picker; what gets stored is the
    // origin acceptedHost returns, not the text passed in.
    const std::optional<QString> origin = NetHost::acceptedHost(host);
    if (!origin)
        return QtFuture::makeReadyFuture(false);
    return AppChannel::confirmExit()
        .then(qApp,
              [origin, settings](bool exit) {
                  if (!exit)
                      return QtFuture::makeReadyFuture(false);
                  if (!SettingWrite::told(settings.hostCustom.set(*origin), "the chosen host"))
                      return QtFuture::makeReadyFuture(false);
                  // Closing before the file holds the host would start again on the former one; a file that
                  // did not take it has said so.
                  return CacheHelper::preferencesWritten()
                      .then(qApp,
                            [origin, issuerSetting = settings.tokenOrigin](bool kept) {
                                // The token is still untouched at this point, so a failed write
                                // leaves it as it was.
                                if (!kept)
                                    return QtFuture::makeReadyFuture(false);
                                // A token goes only to the origin that issued it, or between the product's own
                                // hosts; one without an origin belongs to the host in force.
                                const QString issuer = issuerSetting.get();
                                if (!NetHost::sharesSession(issuer.isEmpty() ? netClient().baseUrl() : issuer,
                                                            *origin))
                                    netClient().storeToken(QString());
                                // True is reported only once the future from closeApp has
                                // finished.
                                return AppChannel::closeApp().then([] { return true; });
                            })
                      .unwrap();
              })
        .unwrap();
}
