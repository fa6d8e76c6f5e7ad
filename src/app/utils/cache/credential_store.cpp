#include "app/utils/cache/credential_store.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/folder_sync.h"
#include "json_input/json_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "tagwell.credentials")

QFuture<CredentialStore::Answer> MemoryCredentialStore::read(const QString &name)
{
    if (!available_)
        return QtFuture::makeReadyFuture(Answer{Status::unavailable, {}});
    const auto it = entries_.constFind(name);
    return QtFuture::makeReadyFuture(it == entries_.cend() ? Answer{Status::missing, {}} : Answer{Status::found, *it});
}

QFuture<bool> MemoryCredentialStore::write(const QString &name, const QString &value)
{
    if (available_)
        entries_.insert(name, value);
    return QtFuture::makeReadyFuture(available_);
}

QFuture<bool> MemoryCredentialStore::remove(const QString &name)
{
    if (available_)
        entries_.remove(name);
    return QtFuture::makeReadyFuture(available_);
}

namespace {

// Starts a keychain job and answers with its error when it finishes, or none when it did not within
// `timeoutMs`; the job deletes itself once it finished.
QFuture<std::optional<QKeychain::Error>> startJob(QKeychain::Job *job, int timeoutMs)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    auto promise = std::make_shared<QPromise<std::optional<QKeychain::Error>>>();
    promise->start();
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
    QTimer::singleShot(timeoutMs, job, [answer] { answer(std::nullopt); });
    job->start();
    return promise->future();
}

bool serviceMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied;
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
    QObject::connect(job, &QKeychain::Job::finished, job, [job, text] { *text = job->textData(); });
    return startJob(job, timeoutMs_).then([text](std::optional<QKeychain::Error> error) {
        if (error == QKeychain::NoError)
            return Answer{Status::found, *text};
        if (error == QKeychain::EntryNotFound)
            return Answer{Status::missing, {}};
        if (error && !serviceMissing(*error))
            return Answer{Status::missing, {}}; // refused by the user: treat as nothing kept
        return Answer{Status::unavailable, {}};
    });
}

QFuture<bool> KeychainCredentialStore::write(const QString &name, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(name);
    job->setTextData(value);
    return startJob(job, timeoutMs_).then([](std::optional<QKeychain::Error> error) { return error == QKeychain::NoError; });
}

QFuture<bool> KeychainCredentialStore::remove(const QString &name)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(name);
    return startJob(job, timeoutMs_).then([](std::optional<QKeychain::Error> error) {
        return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
    });
}

std::optional<QHash<QString, QString>> FileCredentialStore::entries() const
{
    QHash<QString, QString> entries;
    QFile file(path_);
    if (!file.exists())
        return entries;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto json = JsonInput::parse(file.readAll());
    if (!json.is_object())
        return std::nullopt;
    for (const auto &[name, value] : json.items())
        if (value.is_string())
            entries.insert(QString::fromStdString(name), QString::fromStdString(value.get<std::string>()));
    return entries;
}

bool FileCredentialStore::change(const QString &name, const std::optional<QString> &value) const
{
    std::optional<QHash<QString, QString>> kept = entries();
    // A file that is there but cannot be read is kept aside, never written over.
    if (!kept && !CacheHelper::keepAside(path_, QStringLiteral("The secrets file")))
        return false;
    if (!kept)
        kept.emplace();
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
    const QHash<QString, QString> kept = entries().value_or(QHash<QString, QString>());
    const auto it = kept.constFind(name);
    return QtFuture::makeReadyFuture(it == kept.cend() ? Answer{Status::missing, {}} : Answer{Status::found, *it});
}

QFuture<bool> FileCredentialStore::write(const QString &name, const QString &value)
{
    return QtFuture::makeReadyFuture(change(name, value));
}

QFuture<bool> FileCredentialStore::remove(const QString &name)
{
    return QtFuture::makeReadyFuture(change(name, std::nullopt));
}

Credentials &Credentials::instance()
{
    static Credentials credentials;
    return credentials;
}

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
}

bool Credentials::installed()
{
    return instance().store_ != nullptr;
}

bool Credentials::serviceAvailable()
{
    return instance().available_;
}

QString Credentials::fallbackPath()
{
    const Credentials &self = instance();
    return self.fallback_ ? self.fallback_->path() : QString();
}

void Credentials::markUnavailable(const QString &why)
{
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

bool Credentials::writeFallback(const QString &name, const QString &value)
{
    if (!fallback_)
        return false;
    const bool kept = (value.isEmpty() ? fallback_->remove(name) : fallback_->write(name, value)).result();
    if (!kept)
        qCWarning(lcCredentials).noquote() << "could not keep" << name << "in" << fallback_->path();
    else
        takeLegacyValue(name, true); // the file holds the newer value now
    return kept;
}

void Credentials::forgetPlainCopies(const QString &name)
{
    takeLegacyValue(name, true);
    if (fallback_ && fallbackValue(name))
        writeFallback(name, QString());
}

// Only a service that took the value lets it leave the plain copy; otherwise it would be lost.
void Credentials::moveIn(const QString &name, const QString &value, const char *from)
{
    CredentialStore *store = store_.get();
    store->write(name, value).then(QCoreApplication::instance(), [name, store, from](bool kept) {
        Credentials &now = instance();
        if (!kept || now.store_.get() != store)
            return;
        now.forgetPlainCopies(name);
        qCInfo(lcCredentials).noquote() << name << "moved from" << from << "into the credential store";
    });
}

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
    }
    if (!value) {
        value = fallbackValue(name);
        if (value && available_)
            moveIn(name, *value, "the secrets file");
    }
    if (!value) {
        value = takeLegacyValue(name, false);
        if (value && available_)
            moveIn(name, *value, "the plain store");
    }
    memory_.insert(name, value);
}

QFuture<void> Credentials::load(const QString &name)
{
    Credentials &self = instance();
    if (self.memory_.contains(name))
        return QtFuture::makeReadyFuture();
    if (const auto pending = self.pending_.constFind(name); pending != self.pending_.cend())
        return *pending;
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    if (!self.available_) {
        self.settle(name, {CredentialStore::Status::unavailable, {}});
        return QtFuture::makeReadyFuture();
    }
    CredentialStore *store = self.store_.get();
    QFuture<void> answered = store->read(name).then(QCoreApplication::instance(), [name, store](const CredentialStore::Answer &answer) {
        Credentials &now = instance();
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
    QList<QFuture<void>> pending = instance().pending_.values();
    if (pending.isEmpty())
        return QtFuture::makeReadyFuture();
    return QtFuture::whenAll(pending.begin(), pending.end()).then([](const QList<QFuture<void>> &) {});
}

std::optional<QString> Credentials::value(const QString &name)
{
    load(name);
    return instance().memory_.value(name);
}

QFuture<bool> Credentials::setValue(const QString &name, const QString &value)
{
    Credentials &self = instance();
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    self.memory_.insert(name, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    if (!self.available_)
        return QtFuture::makeReadyFuture(self.writeFallback(name, value));
    CredentialStore *store = self.store_.get();
    return (value.isEmpty() ? store->remove(name) : store->write(name, value)).then(QCoreApplication::instance(), [name, value, store](bool kept) {
        Credentials &now = instance();
        if (now.store_.get() != store)
            return kept;
        if (!kept) {
            now.markUnavailable(QStringLiteral("writing"));
            return now.writeFallback(name, value);
        }
        // A newer value replaces whatever was kept in clear before.
        now.forgetPlainCopies(name);
        return true;
    });
}
