#include "app/utils/cache/credential_store.h"

#include "app/utils/cache/cache_helper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "tagwell.credentials")

CredentialStore::Answer MemoryCredentialStore::read(const QString &name)
{
    if (!available_)
        return {Status::unavailable, {}};
    const auto it = entries_.constFind(name);
    return it == entries_.cend() ? Answer{Status::missing, {}} : Answer{Status::found, *it};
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

// Runs a keychain job and waits for it at most `timeoutMs`; none when it did not finish in time.
std::optional<QKeychain::Error> runJob(QKeychain::Job &job, int timeoutMs)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The job may still answer later; it must not outlive its owner's stack frame unattended.
        job.disconnect(&loop);
        return std::nullopt;
    }
    return job.error();
}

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

// A finished job goes now; one still waiting on the service goes when it answers.
void release(QKeychain::Job *job, bool finished)
{
    if (finished)
        delete job;
    else
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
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

CredentialStore::Answer KeychainCredentialStore::read(const QString &name)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(name);
    const auto error = runJob(*job, timeoutMs_);
    Answer answer{Status::unavailable, {}};
    if (error == QKeychain::NoError)
        answer = {Status::found, job->textData()};
    else if (error == QKeychain::EntryNotFound)
        answer = {Status::missing, {}};
    else if (error && !serviceMissing(*error))
        answer = {Status::missing, {}}; // refused by the user: treat as nothing kept
    release(job, error.has_value());
    return answer;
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

Credentials &Credentials::instance()
{
    static Credentials credentials;
    return credentials;
}

void Credentials::install(std::unique_ptr<CredentialStore> store)
{
    Credentials &self = instance();
    self.store_ = std::move(store);
    self.memory_.clear();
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

void Credentials::markUnavailable(const QString &why)
{
    if (!available_)
        return;
    available_ = false;
    qCWarning(lcCredentials).noquote() << "no credential service answered (" + why +
                                              "); secrets are kept in memory for this run only";
}

std::optional<QString> Credentials::takeLegacyValue(const QString &name, bool removeIt)
{
    std::optional<QString> value;
    if (const auto text = CacheHelper::getString(name)) {
        value = *text;
        if (removeIt)
            CacheHelper::remove(name);
    } else if (CacheHelper::containsKey(name) && removeIt) {
        CacheHelper::remove(name);
    }
    if (const auto document = CacheHelper::read(name)) {
        if (!value)
            value = document->is_string() ? QString::fromStdString(document->get<std::string>())
                                          : CacheHelper::jsonText(*document);
        if (removeIt)
            CacheHelper::removeDocument(name);
    }
    return value;
}

void Credentials::load(const QString &name)
{
    Credentials &self = instance();
    if (self.memory_.contains(name))
        return;
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    std::optional<QString> value;
    if (self.available_) {
        const CredentialStore::Answer answer = self.store_->read(name);
        if (answer.status == CredentialStore::Status::found)
            value = answer.value;
        else if (answer.status == CredentialStore::Status::unavailable)
            self.markUnavailable(QStringLiteral("reading"));
    }
    if (!value) {
        // Only a service that took the value lets it leave the plain store; otherwise it would be lost.
        value = self.takeLegacyValue(name, false);
        if (value && self.available_) {
            CredentialStore *store = self.store_.get();
            store->write(name, *value).then(QCoreApplication::instance(), [name, store](bool kept) {
                Credentials &now = instance();
                if (!kept || now.store_.get() != store)
                    return;
                now.takeLegacyValue(name, true);
                qCInfo(lcCredentials).noquote() << name << "moved from the plain store into the credential store";
            });
        }
    }
    self.memory_.insert(name, value);
}

std::optional<QString> Credentials::value(const QString &name)
{
    load(name);
    return instance().memory_.value(name);
}

void Credentials::setValue(const QString &name, const QString &value)
{
    Credentials &self = instance();
    if (!self.store_)
        self.store_ = std::make_unique<MemoryCredentialStore>();
    self.memory_.insert(name, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    if (!self.available_)
        return;
    CredentialStore *store = self.store_.get();
    (value.isEmpty() ? store->remove(name) : store->write(name, value)).then(QCoreApplication::instance(), [name, store](bool kept) {
        Credentials &now = instance();
        if (now.store_.get() != store)
            return;
        if (!kept) {
            now.markUnavailable(QStringLiteral("writing"));
            return;
        }
        // A newer value replaces whatever an earlier installation left in clear.
        now.takeLegacyValue(name, true);
    });
}
