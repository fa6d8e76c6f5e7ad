// File helpers of the data documents: the kind of a file by its extension, size limits, character sets,
// and the user's documents in the cloud (upload, replace, copy, rename, delete, download, quota).
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/doc_count_bean.h"
#include "app/bean/file_doc_type.h"
#include "app/net/net_response.h"
#include "design/bn_dialog_button_type.h"
#include "kesql/data_source_bean.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// What the server answers to a name clash: the free name it proposes for a copy and the document that
// holds the name.
class FileDocResultBean {
public:
    using Json = nlohmann::ordered_json;

    QString name;
    DocBean document;

    static FileDocResultBean fromJson(const Json &json);
    Json toJson() const;
};

enum class FileDocResultCode { success, name_repeat, num_over, failure };

// One upload attempt's outcome; a name clash keeps the request body so that "Replace" sends it again.
struct FileDocResult {
    FileDocResultCode code = FileDocResultCode::failure;
    std::optional<FileDocResultBean> bean;
    std::shared_ptr<const nlohmann::ordered_json> body;
};

class FileUtil {
public:
    // Extensions of each kind; a file's extension matches them whatever its letter case.
    static const QStringList &suffix_word();
    static const QStringList &suffix_pdf();
    static const QStringList &suffix_excel();
    static const QStringList &suffix_ppt();
    static const QStringList &suffix_txt();
    static const QStringList &suffix_csv();
    // Every document extension: word, pdf, excel, ppt, txt, csv.
    static const QStringList &docExtensions();

    // The last suffix of the file name without its dot; empty when there is none.
    static QString fileExtensionName(const QString &path);

    // The given extension, or the path's own when none is given, is of that kind.
    static bool isExcel(const QString &path, const QString &extensionName = {});
    static bool isCsv(const QString &path, const QString &extensionName = {});
    static bool isTxt(const QString &path, const QString &extensionName = {});
    static bool isPdf(const QString &path, const QString &extensionName = {});
    static bool isWord(const QString &extension);
    static bool isPpt(const QString &extension);

    // The first kind holding the extension, tested as word, pdf, ppt, excel, txt, csv; other when none does.
    static FileDocType docType(const QString &extension);
    static bool isDoc(const QString &path);
    static bool isNotDoc(const QString &path);
    // The name ends with the suffix (".tqz"), whatever the letter case.
    static bool checkFileExtension(const QString &name, const QString &suffix);

    // Upload limits in bytes; a file exactly at its limit is accepted.
    static constexpr qint64 txtSizeLimit = 8388608;
    static constexpr qint64 docSizeLimit = 15728640;
    static bool overFileSizeLimit(const QString &path, qint64 size);

    // The character set of a CSV or spreadsheet as the server names it ("utf-8", "gbk" …): a byte-order
    // mark first, then the first candidate that decodes the bytes, outside UTF without replacement
    // characters; empty when none fits.
    static QString fileEncodingName(const QByteArray &bytes);

    // What the import makes of a data file (CSV or workbook) before it goes anywhere: the character set the
    // server is told, or why the import would refuse it (a message key, and for an open quote its line).
    struct DataFileCheck {
        QString encoding;
        QString refusalKey;
        qsizetype line = 0;
    };
    // Reads nothing but the bytes and keeps no state, so it may run on a worker.
    static DataFileCheck checkDataFile(const QByteArray &bytes, const QString &name, FileDocType kind);

    // Uploads a document of the given kind into the user's cloud; a name clash asks whether to replace the
    // cloud document or keep both. The bytes, when given, spare reading the file for its character set.
    // A data file the import would refuse is refused here, before anything is sent. None when refused,
    // signed out, over quota, cancelled or failed (a message has been shown).
    static QFuture<std::optional<DocBean>> uploadDoc(const std::optional<QByteArray> &bytes, const QString &name,
                                                    const QString &path, qint64 size, FileDocType kind);
    // Replaces a cloud document's file with the body of an upload, or with an empty body when none is given.
    static QFuture<std::optional<DocBean>> docCloudModify(const QString &id,
                                                         std::shared_ptr<const nlohmann::ordered_json> body = {});
    // The user's quota, kept in lastDocCount (none after a failure).
    static constexpr int docCountTimeoutMs = 5000;
    static QFuture<std::optional<DocCountBean>> docCount(bool showErrorToast = false);
    static inline std::optional<DocCountBean> lastDocCount;
    // True when the server removed them. A SQL kind is named in the request, any other kind sends null.
    static QFuture<bool> docCloudDelete(const QStringList &ids, std::optional<FileDocType> kind);
    // Downloads a cloud document into the path and gives the bytes written there; a failure shows a toast.
    static QFuture<std::optional<QByteArray>> docCloudDownload(const QString &path, const QString &url);
    // One sheet of a cloud spreadsheet or text file as the server reads it (sheet none: the first), decoded
    // with the document's own character set so every screen shows a text file alike. None when it fails
    // (the network layer shows why).
    static QFuture<std::optional<DataSourceBean>> docCloudReadSheet(const DocBean &doc,
                                                                   const std::optional<QString> &sheetName);

    // A copy of a cloud document under a new name; a name clash asks for another name until the server
    // accepts one or the user cancels (`other`).
    static QFuture<NetResponseAction> docCloudCopy(const QString &id, const QString &name);
    // True when renamed, false on failure, none when the user cancelled after a name clash.
    static QFuture<std::optional<bool>> docCloudRename(const QString &id, const QString &name);
    // Asks whether to replace the cloud document of that name, keep both, or cancel (negative, positive,
    // positive2: cancel, save as a copy, replace).
    static QFuture<std::optional<BNDialogButtonType>> showDocReplaceDialog(const QString &existingName);
    // With `repeat`, first asks whether to choose another name; then the name the user typed, or none.
    static QFuture<std::optional<QString>> showDocTitleDialog(const QString &name, bool repeat = false);
    // "data.xlsx" becomes "data-Copy.xlsx" (the copy word in the current language).
    static QString docReplicaName(const QString &name);
    // The cloud has no free slot; an unanswered quota counts as free.
    static QFuture<bool> docCountOver();
    // A document may be added: signed out, no answer or a free slot; otherwise a toast and false.
    static QFuture<bool> checkDocNum();

private:
    static QFuture<std::optional<DocBean>> uploadChecked(const QString &encoding, const QString &name,
                                                        const QString &path, qint64 size, FileDocType kind);
    static QFuture<std::optional<DocBean>> uploadDocAs(const QString &encoding, const QString &name,
                                                      const QString &path, qint64 size, FileDocType kind,
                                                      const QString &replica);
    static QFuture<FileDocResult> uploadAttempt(const QString &encoding, const QString &name, const QString &path,
                                                qint64 size, FileDocType kind, const QString &replica);
};
