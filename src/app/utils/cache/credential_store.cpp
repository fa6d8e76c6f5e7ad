/*
 * Keeps named secrets in the desktop's credential service, in a file only this user may read, or
 * in memory for the run. Credentials is the front: load() asks the installed store, settle() picks
 * the value and puts it into memory_, and value() answers from there. setValue() changes memory_
 * first and the store afterwards. Two flags steer the rest: once available_ is false the store is
 * no longer asked, and refused_ also keeps new values out of the file. Answers arrive as futures
 * whose continuations run on the application object's thread and first check that the same store
 * is still installed.
 */
#include "app/utils/cache/credential_store.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/folder_sync.h"
#include "json_input/json_input.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>

#include <variant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCredentials, "tagwell.credentials")

QFuture<CredentialStore::Answer> MemoryCredentialStore::read(const QString &name)
{
    // Answered before the lookup, so a name that entries_ holds also reads as unavailable, not as
    // missing.
    if (!available_)
        return QtFuture::makeReadyFuture(Answer{Status::unavailable, {}});
    const auto it = entries_.constFind(name);
    return QtFuture::makeReadyFuture(it == entries_.cend() ? Answer{Status::missing, {}} : Answer{Status::found, *it});
}

QFuture<CredentialStore::Write> MemoryCredentialStore::write(const QString &name, const QString &value)
{
    if (available_)
        entries_.insert(name, value);
    return QtFuture::makeReadyFuture(available_ ? Write::kept : Write::unavailable);
}

// Removing a name that was never held answers kept too: what counts is that the entry is gone.
QFuture<CredentialStore::Write> MemoryCredentialStore::remove(const QString &name)
{
    if (available_)
        entries_.remove(name);
    return QtFuture::makeReadyFuture(available_ ? Write::kept : Write::unavailable);
}

namespace {

// Starts a keychain job and answers with its error when it finishes, or none when it did not within
// `timeoutMs`; the job deletes itself once it finished.
QFuture<std::optional<QKeychain::Error>> startJob(QKeychain::Job *job, int timeoutMs)
{
    // The handler below still needs the job's error, so the job must not delete itself;
    // deleteLater() there takes over.
    job->setAutoDelete(false);
    // Keeps the library from storing the secret in plain settings when it finds no keychain; the
    // job then ends with an error, which the callers sort.
    job->setInsecureFallback(false);
    // Shared because the finished handler and the timer both hold the promise, and whichever lasts
    // longer keeps it alive.
    auto promise = std::make_shared<QPromise<std::optional<QKeychain::Error>>>();
    promise->start();
    // The finished signal and the timer both end here. The first one decides and a later one is
    // dropped, so a job that finishes after its time is up changes nothing.
    const auto answer = [promise](std::optional<QKeychain::Error> error) {
        if (promise->future().isFinished())
            return;
        promise->addResult(error);
        promise->finish();
    };
    QObject::connect(job, &QKeychain::Job::finished, job, [job, answer] {
        answer(job->error());
        job->deleteLater();
    });
    // The job is the timer's context, so the timer does nothing once the job is deleted. A timeout
    // does not stop the job: it goes on and deletes itself when it finishes.
    QTimer::singleShot(timeoutMs, job, [answer] { answer(std::nullopt); });
    job->start();
    return promise->future();
}

bool serviceMissing(QKeychain::Error error)
{
    // With these two errors there is no backend at all, so the caller can skip the question to the
    // bus.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
}

// Whether a Secret Service is on the session bus, asked without waiting: false where there is no bus.
QFuture<bool> secretServiceOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QtFuture::makeReadyFuture(false);
    // The question goes to the bus itself, not to the Secret Service, so a service that hangs on a
    // prompt cannot hold up the answer.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << QStringLiteral("org.freedesktop.secrets");
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [promise](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        const QDBusPendingReply<bool> reply = *answered;
        // An error reply, or one that carries no bool, counts as no service.
        promise->addResult(reply.isValid() && reply.value());
        promise->finish();
    });
    return promise->future();
}

// A call that failed for another reason than an answer: the secret goes to a file only where no Secret
// Service is on the bus; one that is there refused, failed or kept its prompt open past the bound, and a
// secret is never written to a file behind its back.
template <class T>
QFuture<T> serviceRefusedOrMissing(std::optional<QKeychain::Error> error, T refused, T missing)
{
    // An empty error means the job ran out of time; that says nothing about whether a service
    // exists, so it goes on to the bus.
    if (error && serviceMissing(*error))
        return QtFuture::makeReadyFuture(missing);
    // For example, a write that timed out gives refused while org.freedesktop.secrets has an
    // owner, and unavailable when it has none.
    return secretServiceOnBus().then([refused, missing](bool there) { return there ? refused : missing; });
}

QFuture<CredentialStore::Write> writeAnswer(std::optional<QKeychain::Error> error, bool entryGoneIsKept)
{
    // An empty error equals neither value, so a timeout never passes as kept. Deleting an entry
    // that is not there has reached its goal, hence entryGoneIsKept for remove() only.
    if (error == QKeychain::NoError || (entryGoneIsKept && error == QKeychain::EntryNotFound))
        return QtFuture::makeReadyFuture(CredentialStore::Write::kept);
    return serviceRefusedOrMissing(error, CredentialStore::Write::refused, CredentialStore::Write::unavailable);
}

const QString &serviceName()
{
    static const QString name = QLatin1String(CacheHelper::appId);
    return name;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(int timeoutMs) : timeoutMs_(timeoutMs) {}

QFuture<CredentialStore::Answer> KeychainCredentialStore::read(const QString &name)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(name);
    // The text is taken when the job finishes, before it is deleted later in the same turn.
    auto text = std::make_shared<QString>();
    // Must be connected before startJob() connects its own handler: Qt calls slots in the order of
    // connection, so the text is filled before the future finishes and the continuation reads it.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, text] { *text = job->textData(); });
    // The continuation returns a future itself, since sorting an error may need the bus; unwrap()
    // turns the two levels into one.
    return startJob(job, timeoutMs_)
        .then(QCoreApplication::instance(),
              [text](std::optional<QKeychain::Error> error) {
                  if (error == QKeychain::NoError)
                      return QtFuture::makeReadyFuture(Answer{Status::found, *text});
                  if (error == QKeychain::EntryNotFound)
                      return QtFuture::makeReadyFuture(Answer{Status::missing, {}});
                  return serviceRefusedOrMissing(error, Answer{Status::refused, {}}, Answer{Status::unavailable, {}});
              })
        .unwrap();
}

QFuture<CredentialStore::Write> KeychainCredentialStore::write(const QString &name, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(name);
    job->setTextData(value);
    return startJob(job, timeoutMs_)
        .then(QCoreApplication::instance(), [](std::optional<QKeychain::Error> error) { return writeAnswer(error, false); })
        .unwrap();
}

QFuture<CredentialStore::Write> KeychainCredentialStore::remove(const QString &name)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(name);
    return startJob(job, timeoutMs_)
        .then(QCoreApplication::instance(), [](std::optional<QKeychain::Error> error) { return writeAnswer(error, true); })
        .unwrap();
}

namespace {

// The secrets file's text when it is a plain file of this user that nobody else may read or write, opened
// without following a link; else why not.
std::variant<QByteArray, QString> secretsText(const QString &path)
{
    // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP, and O_NONBLOCK keeps
    // the open from waiting when the path is a pipe. The checks below use this descriptor and not
    // the path, so the file examined is the file read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ELOOP ? QStringLiteral("it is a symbolic link") : QString::fromLocal8Bit(::strerror(errno));
    QFile file;
    // From here the QFile owns the descriptor and closes it on each return below; only a failed
    // open leaves that to this function.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return QString::fromLocal8Bit(::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is no plain file");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("another user owns it");
    // Any permission bit for group or others rules the file out: mode 0600 leaves 0 here, while
    // 0640 leaves 0040 and is turned down.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("others may read or write it");
    return file.readAll();
}

} // namespace

std::optional<QHash<QString, QString>> FileCredentialStore::entries() const
{
    QHash<QString, QString> entries;
    // Not QFileInfo::exists, which follows a link: a link to nowhere is there too.
    struct stat status {};
    // Only a path that does not exist gives the empty map right away. Other errors fall through to
    // secretsText(), which names the reason.
    if (::lstat(QFile::encodeName(path_).constData(), &status) != 0 && errno == ENOENT)
        return entries;
    const std::variant<QByteArray, QString> text = secretsText(path_);
    QString why;
    if (const auto *bytes = std::get_if<QByteArray>(&text)) {
        const auto json = JsonInput::parse(*bytes, &why);
        if (json.is_object()) {
            // Members that are not strings are skipped, and since change() writes the file from
            // this map, they are gone after the next change.
            for (const auto &[name, value] : json.items())
                if (value.is_string())
                    entries.insert(QString::fromStdString(name), QString::fromStdString(value.get<std::string>()));
            return entries;
        }
        // A discarded parse has its reason from the parser; valid JSON of another kind, such as a
        // list, gets one here.
        if (!json.is_discarded())
            why = QStringLiteral("it holds no object");
    } else {
        why = std::get<QString>(text);
    }
    // Never read, never written over: kept aside (a link as the link) so the user can see what it was.
    qCWarning(lcCredentials).noquote() << "the secrets file" << path_ << "is not used:" << why;
    // An empty result means the old file is still in the way, and change() then writes nothing.
    // After a successful move the map is empty and the next write starts a new file.
    if (!CacheHelper::keepAside(path_, QStringLiteral("The secrets file")))
        return std::nullopt;
    return entries;
}

// Reads the whole map, changes one name and writes the whole file again; no value means remove.
// Removing a name the file does not hold succeeds without a write, so it does not create a file.
bool FileCredentialStore::change(const QString &name, const std::optional<QString> &value) const
{
    std::optional<QHash<QString, QString>> kept = entries();
    if (!kept)
        return false;
    if (value)
        kept->insert(name, *value);
    else if (!kept->remove(name))
        return true;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (auto it = kept->cbegin(); it != kept->cend(); ++it)
        json[it.key().toStdString()] = it.value().toStdString();
    return writeWhole(path_, QByteArray::fromStdString(json.dump()), FileReaders::userOnly);
}

QFuture<CredentialStore::Answer> FileCredentialStore::read(const QString &name)
{
    // A file that could not be moved aside reads like an empty one, so the name is missing. This
    // store never answers refused.
    const QHash<QString, QString> kept = entries().value_or(QHash<QString, QString>());
    const auto it = kept.constFind(name);
    return QtFuture::makeReadyFuture(it == kept.cend() ? Answer{Status::missing, {}} : Answer{Status::found, *it});
}

QFuture<CredentialStore::Write> FileCredentialStore::write(const QString &name, const QString &value)
{
    return QtFuture::makeReadyFuture(change(name, value) ? Write::kept : Write::unavailable);
}

QFuture<CredentialStore::Write> FileCredentialStore::remove(const QString &name)
{
    return QtFuture::makeReadyFuture(change(name, std::nullopt) ? Write::kept : Write::unavailable);
}

Credentials &Credentials::instance()
{
    static Credentials credentials;
    return credentials;
}

// Starts over with another store: values, running questions and both flags belong to the earlier
// one. Answers still on their way from that store find a different pointer in store_ and leave the
// new state alone. Without a given fallback the file is placed in the cache folder, which works
// only after CacheHelper is initialized; before that there is none.
void Credentials::install(std::unique_ptr<CredentialStore> store, std::unique_ptr<FileCredentialStore> fallback)
{
    Credentials &self = instance();
    self.store_ = std::move(store);
    if (!fallback && CacheHelper::isInitialized())
        fallback = std::make_unique<FileCredentialStore>(
            QDir(CacheHelper::filePath()).filePath(QLatin1String(FileCredentialStore::fileName)));
    self.fallback_ = std::move(fallback);
    self.memory_.clear();
    self.pending_.clear();
    self.available_ = true;
    self.refused_ = false;
}

bool Credentials::installed()
{
    return instance().store_ != nullptr;
}

bool Credentials::serviceAvailable()
{
    return instance().available_;
}

bool Credentials::serviceRefused()
{
    return instance().refused_;
}

QString Credentials::fallbackPath()
{
    const Credentials &self = instance();
    return self.fallback_ ? self.fallback_->path() : QString();
}

void Credentials::markUnavailable(const QString &why)
{
    // The first call decides, so the warning appears once. After markRefused() this does nothing
    // either, because available_ is already false.
    if (!available_)
        return;
    available_ = false;
    if (fallback_)
        qCWarning(lcCredentials).noquote() << "no credential service answered (" + why + "); secrets are kept in"
                                           << fallback_->path() << "(readable by this user only)";
    else
        qCWarning(lcCredentials).noquote() << "no credential service answered (" + why +
                                                  "); secrets are kept in memory for this run only";
}

void Credentials::markRefused(const QString &why)
{
    if (refused_)
        return;
    // Both flags are needed: available_ stops further questions to the service, and refused_ makes
    // writeFallback() turn the secret away from the file.
    refused_ = true;
    available_ = false;
    qCWarning(lcCredentials).noquote() << "the credential service refused or did not answer (" + why +
                                              "); secrets are kept in memory for this run only";
    AppOverlay::toastKey(QStringLiteral("hint_sign_in_not_remembered"));
}

// Looks for a plain copy in the preferences first, then in the document store; the preferences win
// when both have one. With removeIt each copy is deleted, also an entry in the preferences that
// does not read as a string. Failing to delete is only logged and the value is still returned.
std::optional<QString> Credentials::takeLegacyValue(const QString &name, bool removeIt)
{
    std::optional<QString> value;
    if (const auto text = CacheHelper::getString(name)) {
        value = *text;
        if (removeIt && !CacheHelper::remove(name))
            qCWarning(lcCredentials).noquote() << "the plain copy of" << name << "stays in the preferences";
    } else if (CacheHelper::containsKey(name) && removeIt && !CacheHelper::remove(name)) {
        qCWarning(lcCredentials).noquote() << "the plain copy of" << name << "stays in the preferences";
    }
    // Looked up even when the preferences had a value, so that removeIt clears the second copy as
    // well.
    if (const auto document = CacheHelper::read(name)) {
        if (!value)
            value = document->is_string() ? QString::fromStdString(document->get<std::string>())
                                          : CacheHelper::jsonText(*document);
        if (removeIt && !CacheHelper::removeDocument(name))
            qCWarning(lcCredentials).noquote() << "the plain copy of" << name << "stays in the document store";
    }
    return value;
}

std::optional<QString> Credentials::fallbackValue(const QString &name) const
{
    if (!fallback_)
        return std::nullopt;
    // The file store answers at once.
    const CredentialStore::Answer answer = fallback_->read(name).result();
    if (answer.status != CredentialStore::Status::found)
        return std::nullopt;
    return answer.value;
}

// An empty value removes the name from the file. False means nothing was stored there: no file
// store, a service that refused, or a failed write.
bool Credentials::writeFallback(const QString &name, const QString &value)
{
    if (!fallback_ || refused_)
        return false;
    const bool kept =
        (value.isEmpty() ? fallback_->remove(name) : fallback_->write(name, value)).result() == CredentialStore::Write::kept;
    if (!kept)
        qCWarning(lcCredentials).noquote() << "could not keep" << name << "in" << fallback_->path();
    else
        takeLegacyValue(name, true); // the file holds the newer value now
    return kept;
}

void Credentials::forgetPlainCopies(const QString &name)
{
    takeLegacyValue(name, true);
    // Writing an empty value removes the entry; asking first leaves a file without this name
    // untouched.
    if (fallback_ && fallbackValue(name))
        writeFallback(name, QString());
}

// Only a service that took the value lets it leave the plain copy; otherwise it would be lost.
void Credentials::moveIn(const QString &name, const QString &value, const char *from)
{
    CredentialStore *store = store_.get();
    store->write(name, value).then(QCoreApplication::instance(), [name, store, from](CredentialStore::Write kept) {
        Credentials &now = instance();
        // The store pointer is only compared here, not called. Unless the same store is still
        // installed and kept the value, the plain copies stay and can be moved at a later start.
        if (kept != CredentialStore::Write::kept || now.store_.get() != store)
            return;
        now.forgetPlainCopies(name);
        qCInfo(lcCredentials).noquote() << name << "moved from" << from << "into the credential store";
    });
}

// Chooses the value in a fixed order: the store's answer, then the secrets file, then the plain
// copies of the preferences and documents. The later sources are used only when the earlier ones
// gave nothing.
void Credentials::settle(const QString &name, const CredentialStore::Answer &answer)
{
    // A value set while the store was being asked is newer than the store's.
    if (memory_.contains(name))
        return;
    std::optional<QString> value;
    if (answer.status == CredentialStore::Status::found) {
        value = answer.value;
    } else if (answer.status == CredentialStore::Status::unavailable) {
        markUnavailable(QStringLiteral("reading"));
    } else if (answer.status == CredentialStore::Status::refused) {
        markRefused(QStringLiteral("reading"));
    }
    if (!value) {
        value = fallbackValue(name);
        // When the answer was unavailable or refused, the calls above have cleared available_, so
        // the value is used but stays where it is.
        if (value && available_)
            moveIn(name, *value, "the secrets file");
    }
    if (!value) {
        // Only read, not removed: the plain copy must last until moveIn() hears that the store
        // kept the value.
        value = takeLegacyValue(name, false);
        if (value && available_)
            moveIn(name, *value, "the plain store");
    }
    // An absent secret is entered too, as an empty optional, so load() finds the name and does not
    // ask again.
    memory_.insert(name, value);
}

QFuture<void> Credentials::load(const QString &name)
{
    Credentials &self = instance();
    if (self.memory_.contains(name))
        return QtFuture::makeReadyFuture();
    // A second request for the same name joins the one already running instead of asking the
    // service twice.
    if (const auto pending = self.pending_.constFind(name); pending != self.pending_.cend())
        return *pending;
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    // The store is known not to answer, so settle() gets that result directly and goes on to the
    // file and the plain copies.
    if (!self.available_) {
        self.settle(name, {self.refused_ ? CredentialStore::Status::refused : CredentialStore::Status::unavailable, {}});
        return QtFuture::makeReadyFuture();
    }
    CredentialStore *store = self.store_.get();
    QFuture<void> answered = store->read(name).then(QCoreApplication::instance(), [name, store](const CredentialStore::Answer &answer) {
        Credentials &now = instance();
        // This must come before the remove: install() has cleared pending_, and an entry under
        // this name may by now belong to the new store.
        if (now.store_.get() != store)
            return;
        now.pending_.remove(name);
        now.settle(name, answer);
    });
    // A store that answered at once has settled the name already.
    if (!answered.isFinished())
        self.pending_.insert(name, answered);
    return answered;
}

QFuture<void> Credentials::loaded()
{
    // A snapshot: names first asked for after this call are not waited for.
    QList<QFuture<void>> pending = instance().pending_.values();
    if (pending.isEmpty())
        return QtFuture::makeReadyFuture();
    return QtFuture::whenAll(pending.begin(), pending.end()).then([](const QList<QFuture<void>> &) {});
}

std::optional<QString> Credentials::value(const QString &name)
{
    // Starts the question without waiting for it. Until the answer is in, the result is empty,
    // just as for a secret that does not exist; loaded() tells when the running questions are
    // done.
    load(name);
    return instance().memory_.value(name);
}

// Changes only the value held for this run; neither the store nor the file is touched. An empty
// text is held as absent.
void Credentials::remember(const QString &name, const QString &value)
{
    instance().memory_.insert(name, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

QFuture<bool> Credentials::setValue(const QString &name, const QString &value)
{
    Credentials &self = instance();
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    // Entered before the store is asked, so value() gives the new text at once and a read still
    // running cannot replace it in settle(). It stays for this run even when storing fails.
    self.memory_.insert(name, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    if (!self.available_)
        return QtFuture::makeReadyFuture(self.writeFallback(name, value));
    CredentialStore *store = self.store_.get();
    // An empty value means the entry is removed, in the store as in the file.
    return (value.isEmpty() ? store->remove(name) : store->write(name, value)).then(QCoreApplication::instance(), [name, value, store](CredentialStore::Write kept) {
        Credentials &now = instance();
        // Another store was installed meanwhile: the caller still learns how the write ended, but
        // flags, file and plain copies are left alone.
        if (now.store_.get() != store)
            return kept == CredentialStore::Write::kept;
        if (kept == CredentialStore::Write::refused) {
            now.markRefused(QStringLiteral("writing"));
            return false;
        }
        if (kept == CredentialStore::Write::unavailable) {
            now.markUnavailable(QStringLiteral("writing"));
            // The same call goes on to the file, so the result can still be true although the
            // service was missing.
            return now.writeFallback(name, value);
        }
        // A newer value replaces whatever was kept in clear before.
        now.forgetPlainCopies(name);
        return true;
    });
}
