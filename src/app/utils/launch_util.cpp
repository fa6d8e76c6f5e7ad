#include "app/utils/launch_util.h"

#include "app/net/net_client.h"
#include "app/utils/locale_util.h"
#include "ostrel/url_check.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int phoneMinLength = 9;
constexpr int phoneMaxLength = 16;

// Schemes every desktop opens; any other needs a registered handler.
bool isCommonScheme(const QString &scheme)
{
    static const QStringList common = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                       QStringLiteral("ftps"), QStringLiteral("file"), QStringLiteral("mailto")};
    return common.contains(scheme);
}

// Whether the desktop has a handler is asked of xdg-mime, which may take its time: the click returns at once
// and the address opens when the answer names a handler.
bool openWhenHandled(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme.isEmpty())
        return false;
    if (isCommonScheme(scheme))
        return QDesktopServices::openUrl(address);
    auto *query = new QProcess(qApp);
    QObject::connect(query, &QProcess::finished, query, [query, address, scheme](int exitCode, QProcess::ExitStatus status) {
        query->deleteLater();
        if (status == QProcess::NormalExit && exitCode == 0 && !query->readAllStandardOutput().trimmed().isEmpty())
            QDesktopServices::openUrl(address);
        else
            qWarning().noquote() << "not opened: no application handles" << scheme + QLatin1Char(':') << "addresses";
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [query, scheme](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished
        query->deleteLater();
        qWarning().noquote() << "not opened: cannot ask the desktop for a handler of" << scheme + QLatin1Char(':');
    });
    query->start(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    return true;
}

LaunchUtil::Opener &opener();

// The freedesktop file-manager interface most desktops' file managers answer on the session bus. The call
// is not waited for: when no file manager answers, the file's folder opens instead.
bool showInFileManager(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, path] {
        watcher->deleteLater();
        if (!watcher->isError())
            return;
        qInfo().noquote() << "no file manager answered (" + watcher->error().message() + "); opening the folder";
        if (opener().open)
            opener().open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    return true;
}

LaunchUtil::Opener desktopOpener()
{
    // Any scheme may have a handler; the opening finds out.
    return {[](const QUrl &address) { return !address.scheme().isEmpty(); }, openWhenHandled};
}

LaunchUtil::FileShower &fileShower()
{
    static LaunchUtil::FileShower instance = showInFileManager;
    return instance;
}

QString agreementUrl(const char *type)
{
    return netClient().baseUrl() + QStringLiteral("/api/v1/agreement/preview?locale=") +
           netLocaleName(LocaleUtil::getNetLocale()) + QStringLiteral("&x-app=tagwell&x-platform=DESKTOP&type=") +
           QLatin1String(type);
}

LaunchUtil::Opener &opener()
{
    static LaunchUtil::Opener instance = desktopOpener();
    return instance;
}

} // namespace

void LaunchUtil::setOpener(Opener given)
{
    opener() = std::move(given);
}

void LaunchUtil::resetOpener()
{
    opener() = desktopOpener();
}

bool LaunchUtil::isPhoneNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?(\\(\\d{1,4}\\))?[0-9 ./-]*[0-9][0-9 ./-]*$"));
    return text.size() >= phoneMinLength && text.size() <= phoneMaxLength && pattern.match(text).hasMatch();
}

bool LaunchUtil::openUrl(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (UrlCheck::isWebAddress(text))
        return opener().open && opener().open(QUrl::fromUserInput(text));
    if (text.contains(QLatin1String("tel:")) || isPhoneNumber(text))
        return call(text);
    return false;
}

bool LaunchUtil::call(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QString number = text.trimmed();
    return openApp(number.contains(QLatin1String("tel:")) ? number : QStringLiteral("tel:") + number);
}

bool LaunchUtil::openApp(const QString &address)
{
    return canOpenApp(address) && opener().open && opener().open(QUrl(address));
}

bool LaunchUtil::canOpenApp(const QString &address)
{
    return !address.isEmpty() && opener().canOpen && opener().canOpen(QUrl(address));
}

QString LaunchUtil::url_user_agreement()
{
    return agreementUrl("TERMS_OF_SERVICE");
}

QString LaunchUtil::url_privacy_policy()
{
    return agreementUrl("PRIVACY_POLICE");
}

// The address is the API host's own, so it goes to the browser as it is: openUrl's test of typed
// addresses would turn away a loopback host.
bool LaunchUtil::openUserAgreement()
{
    return opener().open && opener().open(QUrl(url_user_agreement()));
}

bool LaunchUtil::openPrivacyPolicy()
{
    return opener().open && opener().open(QUrl(url_privacy_policy()));
}

bool LaunchUtil::openFilePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (fileShower() && fileShower()(path))
        return true;
    return opener().open && opener().open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void LaunchUtil::setFileShower(FileShower shower)
{
    fileShower() = std::move(shower);
}

void LaunchUtil::resetFileShower()
{
    fileShower() = showInFileManager;
}
