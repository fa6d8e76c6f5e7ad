// Secrets (the sign-in token, remembered SQL passwords) kept by the system's protected credential
// service, never in the preference or document store, with the in-memory copy reads are answered from.
#pragma once

#include <QFuture>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// One place secrets are kept, by name.
class CredentialStore {
public:
    enum class Status { found, missing, unavailable };
    struct Answer {
        Status status = Status::missing;
        QString value;
    };

    virtual ~CredentialStore() = default;
    virtual Answer read(const QString &name) = 0;
    // Each answers, once the service did, whether it holds the change; nothing waits for it.
    virtual QFuture<bool> write(const QString &name, const QString &value) = 0;
    virtual QFuture<bool> remove(const QString &name) = 0;
};

// Secrets in memory only: the store of tests, and of a run whose service does not answer.
class MemoryCredentialStore final : public CredentialStore {
public:
    // An unavailable store answers nothing, as a machine without a credential service does.
    explicit MemoryCredentialStore(bool available = true) : available_(available) {}

    Answer read(const QString &name) override;
    QFuture<bool> write(const QString &name, const QString &value) override;
    QFuture<bool> remove(const QString &name) override;

    const QHash<QString, QString> &entries() const { return entries_; }

private:
    bool available_;
    QHash<QString, QString> entries_;
};

// The desktop's Secret Service (through qtkeychain), under the application id. A read waits at most
// `timeoutMs` for its answer, so start-up never hangs on a service that does not reply; a change is not
// waited for, and counts as refused when no answer came within the same time.
class KeychainCredentialStore final : public CredentialStore {
public:
    static constexpr int defaultTimeoutMs = 1500;

    explicit KeychainCredentialStore(int timeoutMs = defaultTimeoutMs);

    Answer read(const QString &name) override;
    QFuture<bool> write(const QString &name, const QString &value) override;
    QFuture<bool> remove(const QString &name) override;

private:
    int timeoutMs_;
};

// The secrets of this run: loaded once per name from the installed store, answered from memory after; a
// change is in memory at once and reaches the store in the background.
// A value an earlier installation left in the preference or document store under the same name moves
// into the credential store and is removed from the plain one. When the service does not answer, the
// run keeps its secrets in memory only and says so once in the log.
class Credentials {
public:
    // Replaces the store and forgets the memory copy.
    static void install(std::unique_ptr<CredentialStore> store);
    static bool installed();
    // Loads a name into memory now (start-up loads the ones it needs at once).
    static void load(const QString &name);
    // None when nothing is kept under the name.
    static std::optional<QString> value(const QString &name);
    // The empty text removes the entry.
    static void setValue(const QString &name, const QString &value);
    // Whether the credential service answered this run (false only after it failed to).
    static bool serviceAvailable();

private:
    static Credentials &instance();
    void markUnavailable(const QString &why);
    std::optional<QString> takeLegacyValue(const QString &name, bool removeIt);

    std::unique_ptr<CredentialStore> store_;
    QHash<QString, std::optional<QString>> memory_;
    bool available_ = true;
};
