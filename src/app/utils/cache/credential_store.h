// Secrets (the sign-in token, remembered SQL passwords) kept by the system's protected credential
// service, never in the preference or document store, with the in-memory copy reads are answered from.
#pragma once

#include <QFuture>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// One place secrets are kept, by name. Every call answers once the place did; nothing waits for it.
class CredentialStore {
public:
    // unavailable: no credential service exists on this desktop; refused: one exists but refused the call,
    // or did not answer in time (a prompt nobody answered).
    enum class Status { found, missing, unavailable, refused };
    enum class Write { kept, unavailable, refused };
    struct Answer {
        Status status = Status::missing;
        QString value;
    };

    virtual ~CredentialStore() = default;
    virtual QFuture<Answer> read(const QString &name) = 0;
    // Whether the store holds the change, or why not.
    virtual QFuture<Write> write(const QString &name, const QString &value) = 0;
    virtual QFuture<Write> remove(const QString &name) = 0;
};

// Secrets in memory only: the store of tests.
class MemoryCredentialStore final : public CredentialStore {
public:
    // An unavailable store answers nothing, as a machine without a credential service does.
    explicit MemoryCredentialStore(bool available = true) : available_(available) {}

    QFuture<Answer> read(const QString &name) override;
    QFuture<Write> write(const QString &name, const QString &value) override;
    QFuture<Write> remove(const QString &name) override;

    const QHash<QString, QString> &entries() const { return entries_; }

private:
    bool available_;
    QHash<QString, QString> entries_;
};

// The desktop's Secret Service (through qtkeychain), under the application id. A call that has no answer
// within `timeoutMs` counts as one the service did not take, so start-up never hangs on a service that
// does not reply.
class KeychainCredentialStore final : public CredentialStore {
public:
    static constexpr int defaultTimeoutMs = 1500;

    explicit KeychainCredentialStore(int timeoutMs = defaultTimeoutMs);

    QFuture<Answer> read(const QString &name) override;
    QFuture<Write> write(const QString &name, const QString &value) override;
    QFuture<Write> remove(const QString &name) override;

private:
    int timeoutMs_;
};

// The secrets of a desktop without a credential service: one JSON object of names and values in a file
// only the user may read or write (0600), replaced whole on every change, so a kill at any moment leaves
// the old or the new file. The file is opened without following a symbolic link and read only when it is a
// plain file of this user that nobody else may read or write; anything else in its place (a link, a folder,
// another's file, one others may read, text that is no such object) is kept aside and the user told.
class FileCredentialStore final : public CredentialStore {
public:
    static constexpr const char *fileName = "credentials.json";

    explicit FileCredentialStore(QString path) : path_(std::move(path)) {}

    QFuture<Answer> read(const QString &name) override;
    QFuture<Write> write(const QString &name, const QString &value) override;
    QFuture<Write> remove(const QString &name) override;

    const QString &path() const { return path_; }

private:
    // None when a file is there that cannot be used and could not be kept aside either.
    std::optional<QHash<QString, QString>> entries() const;
    // Sets (or with none removes) one entry and writes the whole file anew.
    bool change(const QString &name, const std::optional<QString> &value) const;

    QString path_;
};

// The secrets of this run: loaded once per name from the installed store, answered from memory after; a
// change is in memory at once and reaches the store in the background.
// A value an earlier installation left in the preference or document store under the same name moves
// into the credential store and is removed from the plain one. When the service does not answer, the
// secrets go to the file store in the support folder (one log line says where), and move into the
// service once it answers on a later run. A service that is there but refuses, or whose prompt is not
// answered in time, gets no file in its place: the secret stays in memory for the run and the user is told
// once that the sign-in will not be remembered.
class Credentials {
public:
    // Replaces the store and forgets the memory copy. The file store is `fallback`, else the one in the
    // support folder (none before the folders exist: secrets then stay in memory for the run).
    static void install(std::unique_ptr<CredentialStore> store, std::unique_ptr<FileCredentialStore> fallback = nullptr);
    static bool installed();
    // Reads a name into memory; finishes when its value (or that there is none) is known.
    static QFuture<void> load(const QString &name);
    // Finishes when every load started so far has.
    static QFuture<void> loaded();
    // None when nothing is kept under the name, or its load has not answered yet (the load then starts).
    static std::optional<QString> value(const QString &name);
    // The empty text removes the entry. The memory copy changes at once; the answer is whether the
    // service, or else the file store, holds the change.
    static QFuture<bool> setValue(const QString &name, const QString &value);
    // Puts back into memory a value whose change the store did not take, without asking the store again.
    static void remember(const QString &name, const QString &value);
    // Whether the credential service answered this run (false only after it failed to).
    static bool serviceAvailable();
    // Whether the service refused this run, so that secrets are kept in memory only.
    static bool serviceRefused();
    // The file secrets go to while no service answers; empty when there is none.
    static QString fallbackPath();

private:
    static Credentials &instance();
    void markUnavailable(const QString &why);
    void markRefused(const QString &why);
    void settle(const QString &name, const CredentialStore::Answer &answer);
    bool writeFallback(const QString &name, const QString &value);
    std::optional<QString> fallbackValue(const QString &name) const;
    void moveIn(const QString &name, const QString &value, const char *from);
    void forgetPlainCopies(const QString &name);
    std::optional<QString> takeLegacyValue(const QString &name, bool removeIt);

    std::unique_ptr<CredentialStore> store_;
    std::unique_ptr<FileCredentialStore> fallback_;
    QHash<QString, std::optional<QString>> memory_;
    QHash<QString, QFuture<void>> pending_;
    bool available_ = true;
    bool refused_ = false;
};
