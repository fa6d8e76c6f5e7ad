// FileUtil's cloud documents: the upload with its quota and name-clash dialogue, replace, copy, rename,
// delete, download and the quota itself.
#include "app/utils/file_util.h"

#include "app/bean/file_doc_net_type.h"
#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/locale_util.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "async/failure_text.h"
#include "async/handed_back.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Codes the server puts in an answer's envelope. The count limit ends an upload or a copy with a
// toast, while a repeated name leads on to a dialogue and another try.
constexpr const char *countLimitCode = "DOCUMENT_COUNT_LIMIT";
constexpr const char *nameRepeatCode = "NAME_REPEAT";

QString tr(const char *key)
{
    return AppTranslation::text(QLatin1String(key), LocaleUtil::getLocaleCode());
}

// Wraps a value already known, so that a branch that ends early returns the same future type as
// one that still waits for the server or the user.
template <class T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString nowText()
{
    return QString::number(TimeUtil::now_timestamp());
}

// The kind as the server names an uploaded file's type.
QString kindName(FileDocType kind)
{
    switch (kind) {
    case FileDocType::word:
        return QStringLiteral("WORD");
    case FileDocType::pdf:
        return QStringLiteral("PDF");
    case FileDocType::ppt:
        return QStringLiteral("PPT");
    case FileDocType::excel:
        return QStringLiteral("EXCEL");
    case FileDocType::txt:
        return QStringLiteral("TXT");
    case FileDocType::csv:
        return QStringLiteral("CSV");
    default:
        return QStringLiteral("OTHER");
    }
}

// The type a delete request names: the SQL kinds by the server's names, every other kind null.
Json deleteTypeName(FileDocType kind)
{
    const std::optional<QString> type = netSqlTypeOfFileDocType(kind);
    return type ? Json(type->toStdString()) : Json(nullptr);
}

// Used by delete, copy and rename, which read the envelope themselves: a repeated name there opens
// a dialogue, so the client's own error toast stays off.
NetClient::Options quiet()
{
    NetClient::Options options;
    options.showErrorToast = false;
    return options;
}

FileDocResult resultOf(FileDocResultCode code)
{
    FileDocResult result;
    result.code = code;
    return result;
}

// Sorts the server's answer into one of four outcomes. The two special codes are tested before
// err, so each keeps its own outcome instead of ending as a plain failure. The bean is filled for
// success and name_repeat only, and the sent body travels on only with name_repeat, where a
// replace needs it again.
FileDocResult readUploadAnswer(const std::optional<NetResponse> &envelope, std::shared_ptr<const Json> body)
{
    if (!envelope)
        return resultOf(FileDocResultCode::failure);
    if (envelope->code == QLatin1String(countLimitCode)) {
        AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
        return resultOf(FileDocResultCode::num_over);
    }
    // Checked once for both branches below, since fromJson is given the data only when it is
    // present and an object.
    const bool objectData = envelope->data && envelope->data->is_object();
    if (envelope->code == QLatin1String(nameRepeatCode)) {
        if (!objectData)
            return resultOf(FileDocResultCode::failure);
        FileDocResultBean clash = FileDocResultBean::fromJson(*envelope->data);
        // The replace request addresses the existing document by this id, so a clash without one
        // cannot be offered to the user and counts as a failure.
        if (clash.document.id.isEmpty())
            return resultOf(FileDocResultCode::failure);
        return {FileDocResultCode::name_repeat, std::move(clash), std::move(body)};
    }
    if (envelope->err == 0 && objectData) {
        FileDocResultBean uploaded;
        uploaded.document = DocBean::fromJson(*envelope->data);
        // An answer without an error but also without a document id is no success: it falls
        // through to failure.
        if (!uploaded.document.id.isEmpty())
            return {FileDocResultCode::success, std::move(uploaded), {}};
    }
    return resultOf(FileDocResultCode::failure);
}

} // namespace

// Tolerates partial answers: a field that is missing or of another type keeps its default. An
// empty name is meaningful later, as uploadDocAs then builds the copy's name itself.
FileDocResultBean FileDocResultBean::fromJson(const Json &json)
{
    FileDocResultBean bean;
    if (!json.is_object())
        return bean;
    if (const auto name = json.find("name"); name != json.end() && name->is_string())
        bean.name = QString::fromStdString(name->get<std::string>());
    if (const auto document = json.find("document"); document != json.end() && document->is_object())
        bean.document = DocBean::fromJson(*document);
    return bean;
}

FileDocResultBean::Json FileDocResultBean::toJson() const
{
    return {{"name", utf8(name)}, {"document", document.toJson()}};
}

// The path alone decides which limit applies, whatever kind the caller passes. A file of exactly
// the limit is still accepted.
bool FileUtil::overFileSizeLimit(const QString &path, qint64 size)
{
    return size > (isTxt(path) ? txtSizeLimit : docSizeLimit);
}

// Runs the local checks in order of cost: type, size, then the content of sheets. Each refusal
// shows its own toast and gives an empty result, which the caller cannot tell from a failed or
// cancelled upload. The bytes serve the content check only; what is sent later is the file at the
// path.
QFuture<std::optional<DocBean>> FileUtil::uploadDoc(const std::optional<QByteArray> &bytes, const QString &name,
                                                    const QString &path, qint64 size, FileDocType kind)
{
    // The user learns why nothing happened instead of wondering whether the upload ran.
    if (isNotDoc(path)) {
        AppOverlay::toastKey(QStringLiteral("hint_doc_upload_type"));
        return ready(std::optional<DocBean>());
    }
    if (overFileSizeLimit(path, size)) {
        AppOverlay::toastKey(QStringLiteral("hint_doc_upload_size"));
        return ready(std::optional<DocBean>());
    }
    // Other kinds skip the content check and carry an empty encoding, which uploadAttempt leaves
    // out of the request.
    if (kind != FileDocType::csv && kind != FileDocType::excel)
        return uploadChecked(QString(), name, path, size, kind);
    // A sheet of many rows takes a moment to read through: off the UI thread.
    return runHandedBack([bytes, name, path, kind] {
               if (bytes)
                   return checkDataFile(*bytes, name, kind);
               QFile file(path);
               if (!file.open(QIODevice::ReadOnly)) {
                   qWarning("Document %s cannot be read: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
                   return DataFileCheck{QString(), QStringLiteral("last_data_import_failure_file_none"), 0};
               }
               return checkDataFile(file.readAll(), name, kind);
           })
        .then(qApp, [=](const DataFileCheck &checked) {
            // An empty refusal key means the sheet passed, and the encoding the check reports goes
            // along with the upload.
            if (checked.refusalKey.isEmpty())
                return uploadChecked(checked.encoding, name, path, size, kind);
            QString said = tr(checked.refusalKey.toLatin1().constData());
            if (checked.line > 0)
                said = said.arg(checked.line);
            AppOverlay::toast(said);
            return ready(std::optional<DocBean>());
        })
        .unwrap();
}

QFuture<std::optional<DocBean>> FileUtil::uploadChecked(const QString &encoding, const QString &name,
                                                        const QString &path, qint64 size, FileDocType kind)
{
    // Asked after the local checks, so a file that would be refused anyway never brings up the
    // question of signing in.
    return UserUtil::checkLogin()
        .then(qApp, [=](bool signedIn) {
            if (!signedIn)
                return ready(std::optional<DocBean>());
            // The suffix is worked out once here and handed through every retry, so all copy names
            // of one upload use the same word even if the language changes meanwhile.
            return uploadDocAs(encoding, name, path, size, kind, QLatin1Char('-') + tr("generic_replica"));
        })
        .unwrap();
}

// Makes one attempt and, on a name clash, lets the user choose. Saving a copy calls this method
// again with the new name, so a further clash asks again until the upload succeeds, fails or is
// cancelled. Each round repeats the quota check and the file transfer. The loading overlay covers
// the attempt alone and not the dialogue that follows.
QFuture<std::optional<DocBean>> FileUtil::uploadDocAs(const QString &encoding, const QString &name,
                                                      const QString &path, qint64 size, FileDocType kind,
                                                      const QString &replica)
{
    using Answer = std::optional<DocBean>;
    return AppOverlay::behindLoading(uploadAttempt(encoding, name, path, size, kind, replica), tr("dialog_waiting"))
        .then(qApp, [=](const FileDocResult &result) -> QFuture<Answer> {
            if (result.code == FileDocResultCode::success)
                return ready(Answer(result.bean->document));
            // Failure and num_over both end without a document; for num_over the toast has already
            // been shown.
            if (result.code != FileDocResultCode::name_repeat)
                return ready(Answer());
            // readUploadAnswer fills both bean and body for name_repeat, so the dereference holds.
            // The copies are captured by the handlers below, which run only after the user has
            // answered.
            const FileDocResultBean clash = *result.bean;
            const auto body = result.body;
            return showDocReplaceDialog(clash.document.name)
                .then(qApp, [=](AppOverlay::ButtonAnswer button) -> QFuture<Answer> {
                    if (button == BNDialogButtonType::positive) {
                        // The server's suggested name wins. Without one the suffix is added to the
                        // name just tried, so with the suffix "-copy" a second clash turns
                        // "Labels-copy" into "Labels-copy-copy".
                        const QString copyName = clash.name.isEmpty() ? name + replica : clash.name;
                        return uploadDocAs(encoding, copyName, path, size, kind, replica);
                    }
                    // Cancel ends here, and so does an empty answer, which equals neither button.
                    if (button != BNDialogButtonType::positive2)
                        return ready(Answer());
                    // The refused request's body already holds the link of the transferred file,
                    // so replacing sends that body to the existing document without transferring
                    // the file again.
                    return docCloudModify(clash.document.id, body).then(qApp, [](Answer replaced) {
                        if (replaced)
                            AppOverlay::toastKey(QStringLiteral("success_replace"));
                        return replaced;
                    });
                })
                .unwrap();
        })
        .unwrap();
}

// Three requests in a row: the quota, the file itself, then the document entry that refers to the
// file by its link. The quota comes first so that a full account does not cost a transfer. The
// steps continue on the application's thread, since they show toasts.
QFuture<FileDocResult> FileUtil::uploadAttempt(const QString &encoding, const QString &name, const QString &path,
                                               qint64 size, FileDocType kind, const QString &replica)
{
    return docCount(true)
        .then(qApp, [=](std::optional<DocCountBean> quota) -> QFuture<FileDocResult> {
            // An unknown quota stops the attempt, unlike in checkDocNum, which lets the user go
            // on.
            if (!quota)
                return ready(resultOf(FileDocResultCode::failure));
            if (!quota->hasRoom()) {
                AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
                return ready(resultOf(FileDocResultCode::num_over));
            }
            return RequestUploadClient::uploadFilePath(path)
                .then(qApp, [=](const QString &link) -> QFuture<FileDocResult> {
                    // An empty link means the transfer gave nothing to refer to, so no document
                    // entry is made.
                    if (link.isEmpty())
                        return ready(resultOf(FileDocResultCode::failure));
                    Json body = {{"type", utf8(kindName(kind))},
                                 {"name", utf8(name)},
                                 {"link", utf8(link)},
                                 {"extension", utf8(fileExtensionName(path))}};
                    // The key is absent, not empty, for documents whose encoding was never
                    // determined.
                    if (!encoding.isEmpty())
                        body["encoding"] = utf8(encoding);
                    body["sz"] = size;
                    body["sha1"] = utf8(nowText());
                    body["replica"] = utf8(replica);
                    // Shared and constant: the answer's handler keeps the very body that was sent,
                    // and a replace can reuse it after the dialogue.
                    auto sent = std::make_shared<const Json>(std::move(body));
                    return netClient()
                        .post<NetResponse>(QStringLiteral("/api/v1/document/upload"), *sent)
                        .then(qApp, [sent](const std::optional<NetResponse> &envelope) {
                            return readUploadAnswer(envelope, sent);
                        });
                })
                .unwrap();
        })
        .unwrap();
}

QFuture<std::optional<DocBean>> FileUtil::docCloudModify(const QString &id, std::shared_ptr<const Json> body)
{
    // Works on a copy, because the shared body must stay as it was sent. Without a body the
    // request still carries its usual keys, with empty text in all but one.
    Json request = body ? *body
                        : Json{{"type", ""}, {"name", ""},          {"link", ""},   {"extension", ""},
                               {"sz", ""},   {"sha1", utf8(nowText())}, {"replica", ""}};
    // The id is what makes this a change to an existing document; the upload body has none.
    request["id"] = utf8(id);
    return AppOverlay::behindLoading(netClient().post<DocBean>(QStringLiteral("/api/v1/document/modify"), request,
                                                               [](const Json &data) { return DocBean::fromJson(data); }));
}

// The caller decides whether a failed request is shown to the user. The request has its own
// timeout, so those waiting for the quota are not held longer than that.
QFuture<std::optional<DocCountBean>> FileUtil::docCount(bool showErrorToast)
{
    NetClient::Options options;
    options.showErrorToast = showErrorToast;
    options.timeoutMs = docCountTimeoutMs;
    return netClient()
        .get<DocCountBean>(QStringLiteral("/api/v1/document/count"),
                           [](const Json &data) { return DocCountBean::fromJson(data); }, options)
        .then(qApp, [](std::optional<DocCountBean> quota) {
            // Overwritten by every answer, including an empty one: after a failed request the last
            // known quota is gone.
            lastDocCount = quota;
            return quota;
        });
}

// True only if the server answered without an error. The ids go out in a single request, so the
// result speaks for the whole list and not for single documents.
QFuture<bool> FileUtil::docCloudDelete(const QStringList &ids, std::optional<FileDocType> kind)
{
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(utf8(id));
    Json body = {{"ids", std::move(list)}};
    // Without a kind the key is left out; with a kind that has no server name it is present and
    // null.
    if (kind)
        body["type"] = deleteTypeName(*kind);
    return AppOverlay::behindLoading(
               netClient().post<NetResponse>(QStringLiteral("/api/v1/document/remove"), body, {}, quiet()))
        .then([](const std::optional<NetResponse> &envelope) { return envelope && envelope->err == 0; });
}

QFuture<std::optional<QByteArray>> FileUtil::docCloudDownload(const QString &path, const QString &url)
{
    // The target folder has to exist before the download can write its file there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return AppOverlay::behindLoading(netClient().downloadSimple(url, path), tr("generic_downloading"))
        .then(qApp, [path](const std::optional<QByteArray> &downloaded) -> std::optional<QByteArray> {
            // Only a file this download wrote counts: an older file of the same name may lie in the cache.
            if (downloaded) {
                // The content is read back from the disk. If the file cannot be opened, the same
                // toast appears as for a failed download.
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    return file.readAll();
            }
            AppOverlay::toastKey(QStringLiteral("failure_download"));
            return std::nullopt;
        });
}

QFuture<std::optional<DataSourceBean>> FileUtil::docCloudReadSheet(const DocBean &doc,
                                                                  const std::optional<QString> &sheetName)
{
    // A sheet or encoding that is not given is sent as null, so the keys are present in every
    // request.
    const Json body = {{"url", utf8(doc.link)},
                       {"sheet", sheetName ? Json(utf8(*sheetName)) : Json()},
                       {"encoding", doc.encoding.isEmpty() ? Json() : Json(utf8(doc.encoding))}};
    // A sheet of 100,000 rows is an answer of megabytes: it is read on a worker while the window answers,
    // its rows straight into the sheet's cells rather than through a JSON tree many times their size.
    const DataSourceBean::AnswerReader reader(std::vector<std::string>{"data"});
    NetClient::Options options;
    options.readOnWorker = true;
    // The reader's two halves belong together: parse takes the raw answer apart, and map turns
    // what parse left into the bean. Both lambdas hold copies of one reader.
    options.parse = [reader](const QByteArray &answer, QString *error) { return reader.parse(answer, error); };
    return netClient()
        .post<DataSourceBean>(QStringLiteral("/api/v1/goods/read-excel"), body,
                              [reader](const Json &data) { return reader.map(data); }, options)
        .onFailed([] {
            // An answer whose data is no sheet counts as none.
            qDebug() << "read-excel:" << failureText();
            return std::optional<DataSourceBean>();
        });
}

// A repeated name asks for another one and calls this method again, until the copy succeeds, fails
// or is cancelled. The result "other" stands for endings that need no further message: the count
// limit, already shown in a toast, and the user's own cancel.
QFuture<NetResponseAction> FileUtil::docCloudCopy(const QString &id, const QString &name)
{
    const Json body = {{"id", utf8(id)}, {"name", utf8(name)}, {"sha1", utf8(nowText())}};
    return AppOverlay::behindLoading(
               netClient().post<NetResponse>(QStringLiteral("/api/v1/document/copy"), body, {}, quiet()))
        .then(qApp, [=](const std::optional<NetResponse> &envelope) -> QFuture<NetResponseAction> {
            if (envelope && envelope->err == 0)
                return ready(NetResponseAction::success);
            if (envelope && envelope->code == QLatin1String(countLimitCode)) {
                AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
                return ready(NetResponseAction::other);
            }
            if (!envelope || envelope->code != QLatin1String(nameRepeatCode))
                return ready(NetResponseAction::failure);
            return showDocTitleDialog(name, true)
                .then(qApp, [id](const std::optional<QString> &newName) {
                    return newName ? docCloudCopy(id, *newName) : ready(NetResponseAction::other);
                })
                .unwrap();
        })
        .unwrap();
}

// Has three results: true when renamed, false when the request failed, and none when the user gave
// up after a name clash. A new name from the dialogue starts the rename over, so it can clash
// again.
QFuture<std::optional<bool>> FileUtil::docCloudRename(const QString &id, const QString &name)
{
    using Answer = std::optional<bool>;
    const Json body = {{"id", utf8(id)}, {"name", utf8(name)}};
    return AppOverlay::behindLoading(
               netClient().post<NetResponse>(QStringLiteral("/api/v1/document/rename"), body, {}, quiet()))
        .then(qApp, [=](const std::optional<NetResponse> &envelope) -> QFuture<Answer> {
            if (envelope && envelope->err == 0)
                return ready(Answer(true));
            if (!envelope || envelope->code != QLatin1String(nameRepeatCode))
                return ready(Answer(false));
            return showDocTitleDialog(name, true)
                .then(qApp, [id](const std::optional<QString> &newName) {
                    return newName ? docCloudRename(id, *newName) : ready(Answer());
                })
                .unwrap();
        })
        .unwrap();
}

// The button order matters to uploadDocAs, which takes positive as saving a copy and positive2 as
// replacing. Swapping the labels here without changing it there would overwrite a document the
// user wanted to keep.
QFuture<std::optional<BNDialogButtonType>> FileUtil::showDocReplaceDialog(const QString &existingName)
{
    return AppOverlay::showThree(tr("dialog_file_replace") + existingName + QLatin1Char('?'), tr("generic_cancel"),
                                 tr("generic_save_replica"), tr("generic_replace"));
}

QFuture<std::optional<QString>> FileUtil::showDocTitleDialog(const QString &name, bool repeat)
{
    // Holds its own copy of the name, as it may run only after the message below has been
    // answered. The name is passed to the input as its starting text.
    const auto askName = [name] {
        return AppOverlay::showInput(tr("generic_rename"), tr("hint_input"), name, tr("generic_cancel"),
                                     tr("generic_sure"));
    };
    if (!repeat)
        return askName();
    return AppOverlay::showMessage(tr("generic_tip"), tr("dialog_file_name_repeat"), tr("generic_cancel"),
                                   tr("generic_rename"))
        .then(qApp, [askName](AppOverlay::ButtonAnswer button) {
            // Anything but the rename button gives no name, which the callers treat as a cancel.
            return button == BNDialogButtonType::positive ? askName() : ready(std::optional<QString>());
        })
        .unwrap();
}

// Puts the suffix before the extension. For "report.txt" the extension has 3 characters, so the
// base is the first 10 - 3 - 1 = 6, "report"; with the suffix "-copy" the result is
// "report-copy.txt". Without an extension the base is the whole name and mid adds nothing.
QString FileUtil::docReplicaName(const QString &name)
{
    const QString extension = fileExtensionName(name);
    const QString base = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    return base + QLatin1Char('-') + tr("generic_replica") + name.mid(base.size());
}

// An unknown quota counts as not over, and the error toast is off, so a failed request passes
// unnoticed here.
QFuture<bool> FileUtil::docCountOver()
{
    return docCount(false).then([](const std::optional<DocCountBean> &quota) {
        return quota && !quota->hasRoom();
    });
}

// Answers whether the user may go on. Signed-out users pass without a request, and a quota that
// could not be fetched passes too; only a known full quota stops the user, with a toast.
QFuture<bool> FileUtil::checkDocNum()
{
    if (!UserUtil::isLogin())
        return ready(true);
    return docCount(true).then(qApp, [](const std::optional<DocCountBean> &quota) {
        if (!quota || quota->hasRoom())
            return true;
        AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
        return false;
    });
}
