// What keeps a local label from the upload queue though its row says it is not in the cloud: labels an
// account left on this computer at its sign-out (uploaded only for that account again), and versions the
// server refused in a way that sending them again cannot mend (held until the label changes).
#pragma once

#include <QList>
#include <QString>

#include <optional>

class UploadHolds {
public:
    // The small list beside the database, by local id.
    static constexpr const char *fileName = "UploadHolds.json";

    // Why the server would not take one version of a label.
    struct Refusal {
        qint64 timestamp = 0; // the version: the row's time of its last save
        int status = 0;       // the HTTP status of the refusal
    };

    // The labels stay on this computer for `account`; one already kept for another account stays theirs.
    [[nodiscard]] static bool keepFor(const QList<qint64> &ids, const QString &account);
    // The account a label was kept for at a sign-out; none when it was not.
    static std::optional<QString> keptFor(const QString &db_id);
    // Whether the queue may upload this version of the label for the signed-in `account`.
    static bool mayUpload(const QString &db_id, qint64 timestamp, const QString &account);

    [[nodiscard]] static bool refuse(const QString &db_id, const Refusal &refusal);
    // The refusal of exactly this version; a label saved since has none.
    static std::optional<Refusal> refusal(const QString &db_id, qint64 timestamp);

    // The sentence that names the label and why the server refused it.
    static QString refusalText(const QString &title, int status);
    // Why this version of the label is not in the cloud when the server refused it for good; none else.
    static std::optional<QString> refusalOf(const QString &db_id, qint64 timestamp, const QString &title);

    // The signed-in account's id: the user the server answered for, else the one stored at the sign-in (a
    // start holds a token before the server has said whose it is).
    static QString account();

    // Drops what is held for labels whose rows are gone.
    static void forgetAllBut(const QList<qint64> &liveIds);
    static QString path();
};
