#include "views/template/new_template/new_template_logic.h"

#include "app/bean/template_file.h"
#include "app/net/net_client.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/folder_sync.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/cache/settings.h"
#include "app/utils/cache/write_failure.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/macos_file_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/save_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/share_util.h"
#include "app/utils/string_util.h"
#include "app/utils/template_util.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "async/when_finished.h"
#include "print/new_template_image.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/template/new_template/data_source_links.h"
#include "app/utils/locale_util.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QPromise>
#include <QTimer>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcTemplateSave, "tagwell.template.save", QtInfoMsg)

namespace {

constexpr int renameSettleMs = 200;
// How long a save waits for its upload before it says the cloud copy follows later.
constexpr int cloudAnswerMs = 10000;
constexpr int netTitleSettleMs = 100;
constexpr qint64 savedInCloud = 2;
constexpr const char *countLimitCode = "DOCUMENT_COUNT_LIMIT";
constexpr const char *jsonErrorText = "Template json error";
constexpr const char *imageErrorText = "Template image error";
// A cover that is no image gets a page of the label's size at this many points per millimetre.
constexpr double fallbackPointsPerMm = 4;

QFuture<void> settle(int ms)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(ms, QCoreApplication::instance(), [promise] { promise->finish(); });
    return promise->future();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

SharedTemplate shared(const TemplateBean &bean)
{
    return std::make_shared<const TemplateBean>(bean);
}

// Replaces the file in one step (a temporary file beside it renamed over it); why it could not, or nothing.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, as writeWhole: a write a full disk cuts short is seen here, never committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting(); // the old content stays
        return why;
    }
    if (!file.commit())
        return file.errorString();
    syncFolder(QFileInfo(path).absolutePath());
    return std::nullopt;
}

// The template document file written in one step, its folder made first; why it could not, or nothing.
std::optional<QString> writeTemplateFile(const QString &path, const TemplateBean &bean)
{
    CacheHelper::createDirectory(CacheHelper::fileDirname(path));
    const std::optional<QString> why = writeWholeFile(path, TemplateFile::encode(bean));
    if (why)
        qCWarning(lcTemplateSave).noquote() << "cannot write" << path << ":" << *why;
    return why;
}

// A save that did not happen, said with its reason.
void tellFailure(const QString &reason)
{
    const QString failed = LocaleTextUtil::text(QStringLiteral("failure_save"));
    AppOverlay::toast(reason.isEmpty() ? failed : failed + QStringLiteral(": ") + StringUtil::shownReason(reason));
}

// A write to `path` that did not happen, said with why in the user's language (the disk is full, the folder
// cannot be written, the file is locked) and what was not kept; the system's own words (a short write has
// none) go to the log.
void tellWriteFailure(const QString &reason, const QString &path, const QString &notKept)
{
    qCWarning(lcTemplateSave).noquote() << "not saved:" << path << ":" << reason;
    AppOverlay::toast(WriteFailure::saveFailed(WriteFailure::examine(path), notKept));
}

QString labelNotKept(const QString &title)
{
    return LocaleTextUtil::text("failure_not_kept_label").arg(title);
}

QString fileNotKept(const QString &path)
{
    return LocaleTextUtil::text("failure_not_kept_file").arg(QFileInfo(path).fileName());
}

QString databaseFile()
{
    return QDir(CacheDBUtil::dbPath()).filePath(QLatin1String(CacheDBUtil::fileName));
}

enum class Claim { claimed, taken, failed };

// Makes the file, empty, only when there is none yet: of two saves that chose one name at once, one gets it
// and the other learns it is taken, instead of both writing and both saying so.
Claim claimFileName(const QString &path, QString *why = nullptr)
{
    CacheHelper::createDirectory(CacheHelper::fileDirname(path));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Claim::claimed;
    if (QFileInfo::exists(path)) {
        qCInfo(lcTemplateSave).noquote() << "another save took the file name" << path;
        return Claim::taken;
    }
    qCWarning(lcTemplateSave).noquote() << "cannot create" << path << ":" << file.errorString();
    if (why)
        *why = file.errorString();
    return Claim::failed;
}

bool samePath(const QString &one, const QString &other)
{
    return !one.isEmpty() && !other.isEmpty() && QDir::cleanPath(QFileInfo(one).absoluteFilePath()) ==
                                                     QDir::cleanPath(QFileInfo(other).absoluteFilePath());
}

// The PDF page of a picture: as many points as the picture has pixels, else the fallback size.
QByteArray pdfOfImage(const QByteArray &png, QSizeF fallbackPoints)
{
    const QImage image = QImage::fromData(png);
    const QSizeF page = image.isNull() ? fallbackPoints : QSizeF(image.size());
    if (page.isEmpty())
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Exactly the asked size: a near standard paper size must not replace it.
        writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        if (!image.isNull()) {
            const QSizeF fitted = QSizeF(image.size()).scaled(page, Qt::KeepAspectRatio);
            const QRectF target(QPointF((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2),
                                fitted);
            painter.drawImage(target, image);
        }
    }
    return buffer.data();
}

// JPEG has no alpha: the rounded corners become white instead of black.
QByteArray jpegOfImage(const QByteArray &png)
{
    const QImage image = QImage::fromData(png);
    if (image.isNull())
        return {};
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return flat.save(&buffer, "JPG") ? bytes : QByteArray();
}

// The label's document; none when it is empty or cannot be exported.
std::optional<QByteArray> exportedJson(const NewTemplateLogic &logic, bool toastFailure)
{
    try {
        const QByteArray json = logic.controller().exportJson();
        return json.isEmpty() ? std::nullopt : std::optional(json);
    } catch (const std::exception &error) {
        qCWarning(lcTemplateSave) << "the label could not be exported:" << error.what();
        if (toastFailure)
            AppOverlay::toast(QString::fromLatin1(jsonErrorText));
        return std::nullopt;
    }
}

// The label's cover; none when it is missing or cannot be rendered.
QFuture<std::optional<QByteArray>> renderedCover(const NewTemplateLogic *logic, QByteArray json, bool toastFailure)
{
    try {
        const TemplateCropBean crop = co_await logic->getTemplateImage(json, false);
        co_return crop.coverData;
    } catch (const std::exception &error) {
        qCWarning(lcTemplateSave) << "the label's cover could not be rendered:" << error.what();
        if (toastFailure)
            AppOverlay::toast(QString::fromLatin1(imageErrorText));
        co_return std::nullopt;
    }
}

// The rows bound to the label are bound again when its file is opened later.
void rememberDataSource(const NewTemplateLogic &logic, const QString &path)
{
    const std::optional<DataSourceLink> link =
        logic.isLinkDataSource() ? DataSourceLinks::linkOf(logic.state().dataSourceBean) : std::nullopt;
    if (const std::optional<QString> why = DataSourceLinks::remember(path, link))
        qCWarning(lcTemplateSave).noquote() << "the data source of" << path << "could not be kept:" << *why;
}

// After a save the tab counts as unchanged until the next edit.
void markSaved(NewTemplateLogic &logic, const QByteArray &json)
{
    logic.state().preEditJson = QString::fromUtf8(MivoraController::snapshotOf(json));
    logic.writeOldData();
    logic.writeNewData();
    logic.state().dataSourceChanged = false;
}

// A copy of the tab's record holding the exported document, its cover and its variables; none (with the
// messages when asked) when either cannot be made. The open record itself never changes here.
QFuture<std::optional<TemplateBean>> filledCopy(const NewTemplateLogic *logic, bool toastFailure)
{
    const std::optional<QByteArray> json = exportedJson(*logic, toastFailure);
    if (!json)
        co_return std::nullopt;
    const std::optional<QByteArray> cover = co_await renderedCover(logic, *json, toastFailure);
    if (!cover)
        co_return std::nullopt;
    TemplateBean copy = logic->state().templateBean.copyNew();
    copy.editJsonString = *json;
    copy.editCoverData = cover;
    logic->changeVars(copy);
    co_return copy;
}

} // namespace

QFuture<TemplateCropBean> NewTemplateLogic::getTemplateImage(QByteArray json, bool needPrint) const
{
    const TemplateBean &bean = state_->templateBean;
    return NewTemplateImage::templateImage(json, QSizeF(bean.width, bean.height), needPrint);
}

QFuture<bool> NewTemplateLogic::onSave()
{
    if (!state_->unreadable.isEmpty()) {
        AppOverlay::toast(unreadableMessage(state_->unreadable));
        co_return false;
    }
    co_await checkLocal();
    co_await checkCloudNumOver();
    TemplateBean &bean = state_->templateBean;
    if (!TemplateUtil::canSave(bean)) {
        AppOverlay::toastKey(QStringLiteral("hint_template_net_saving"));
        co_return false;
    }
    const QString folder = bean.db_filePath.isEmpty() ? LocalTemplates::fileDir() : bean.db_fileDir();
    for (;;) {
        if (co_await checkLocalTitleRepeat(folder))
            co_return false;
        if (state_->filePath.isEmpty())
            state_->filePath = LocalTemplates::filePath(bean.title);
        const BNLoadingResult<bool> saved = co_await showLoading(saveData(state_->filePath));
        if (saved.value().value_or(false)) {
            co_await tellSaved();
            co_return true;
        }
        if (!nameTaken_)
            break;
        // Another save took the name after the check: the check asks again, now seeing that file.
        state_->filePath.clear();
    }
    if (failure_.isEmpty())
        tellFailure(failure_);
    else
        tellWriteFailure(failure_, failedPath_, labelNotKept(bean.title));
    co_return false;
}

QFuture<void> NewTemplateLogic::tellSaved()
{
    // The label is saved once its file and row are written; the cloud copy follows in the background (the
    // queue tries again later), and only its failure is told, whenever it comes, without holding the user.
    AppOverlay::toastKey(QStringLiteral("success_save"));
    if (const std::optional<QFuture<bool>> upload = std::exchange(upload_, std::nullopt)) {
        whenFinished(*upload, QCoreApplication::instance(), [](QFuture<bool> done) {
            bool uploaded = false;
            try {
                uploaded = resultOf(done, false);
            } catch (const std::exception &error) {
                qCWarning(lcTemplateSave) << "the cloud copy's upload failed:" << error.what();
            }
            if (!uploaded)
                AppOverlay::toastKey(QStringLiteral("hint_saved_cloud_later"));
        });
    }
    return QtFuture::makeReadyFuture();
}

bool NewTemplateLogic::ownFile(const QString &path) const
{
    const TemplateBean &bean = state_->templateBean;
    if (samePath(path, bean.db_filePath))
        return true;
    if (bean.db_id.isEmpty())
        return false;
    const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(bean.db_id, QString());
    return row && samePath(path, row->db_filePath);
}

QFuture<bool> NewTemplateLogic::checkLocalTitleRepeat(QString folder)
{
    TemplateBean &bean = state_->templateBean;
    const std::optional<Template> row = CacheDBUtil::queryOneTemplateFile(
        folder, CacheHelper::internalFilePath(folder), ShareUtil::db_template_fileName(bean.title));
    // A file of that name that no row lists is no less another label's: the save would write over it.
    const QString titleFile = QDir(folder).filePath(ShareUtil::db_template_fileName(bean.title));
    const bool foreignFile = state_->filePath.isEmpty() && QFileInfo::exists(titleFile) && !ownFile(titleFile);
    if ((!row || QString::number(row->id) == bean.db_id) && !foreignFile)
        co_return false;
    const QString proposed = renameTitle(bean.title, folder);
    const AppOverlay::ButtonAnswer answer = co_await AppOverlay::showMessage(
        LocaleTextUtil::text("generic_tip"), LocaleTextUtil::text("dialog_save_template_rename") + QStringLiteral("“") + proposed + QStringLiteral("?”"),
        LocaleTextUtil::text("generic_cancel"), LocaleTextUtil::text("dialog_modify_save"));
    if (answer != BNDialogButtonType::positive)
        co_return true;
    co_await settle(renameSettleMs);
    bean.title = proposed;
    bean.db_id.clear();
    // The new title's own file, so the other template's row and this tab's old file stay as they were.
    state_->filePath = QDir(folder).filePath(ShareUtil::db_template_fileName(proposed));
    if (MainLogic *main = MainLogic::of())
        main->update();
    co_return false;
}

QString NewTemplateLogic::renameTitle(const QString &title, const QString &folder)
{
    const auto fileName = [](const QString &candidate) { return ShareUtil::db_template_fileName(candidate); };
    const auto taken = [&](const QString &candidate) { return LocalTemplates::fileTaken(folder, fileName(candidate)); };
    const QString mark = QStringLiteral("(2)");
    QString candidate = title + mark;
    // Marks appended past the point where a long title's file name is cut change nothing on disk.
    while (taken(candidate) && fileName(candidate + mark) != fileName(candidate))
        candidate += mark;
    if (!taken(candidate))
        return candidate;
    // So number the copies within the cut instead: every number names another file, and a folder holds only
    // so many, so a free one comes.
    const QString suffix = QLatin1String(ShareUtil::templateSuffix);
    for (int number = 2;; ++number) {
        const QString numbered = QStringLiteral("(%1)").arg(number);
        // A file name keeps at most a few hundred bytes, so no more characters of the title can reach it.
        QString stem = title.left(256);
        while (!stem.isEmpty() && !fileName(stem + numbered).endsWith(numbered + suffix))
            stem.chop(1);
        if (!taken(stem + numbered))
            return stem + numbered;
    }
}

QFuture<void> NewTemplateLogic::checkCloudNumOver()
{
    const TemplateBean &bean = state_->templateBean;
    const bool ownFile = bean.db_filePath.isEmpty() || bean.db_fileInternal();
    const bool newInCloud = bean.isPublic() || bean.id.isEmpty();
    if (!ownFile || !UserUtil::isLogin() || !newInCloud || cloudSaveNeverTip_.get())
        co_return;
    const BNLoadingResult<bool> over = co_await showLoading(FileUtil::docCountOver());
    if (!over.value().value_or(false))
        co_return;
    const QVariant noRemind = co_await showCloudOverNumDialog();
    if (noRemind.toBool())
        SettingWrite::told(cloudSaveNeverTip_.set(true), "the choice not to be reminded");
}

QFuture<bool> NewTemplateLogic::saveData(QString path)
{
    nameTaken_ = false;
    failure_.clear();
    failedPath_.clear();
    if (!state_->unreadable.isEmpty())
        co_return false;
    std::optional<TemplateBean> filled = co_await filledCopy(this, true);
    if (!filled)
        co_return false;
    TemplateBean &bean = state_->templateBean;
    TemplateBean copy = std::move(*filled);
    copy.db_ctimestamp = nowMs();

    // The row says "waiting" before the file changes, and the file says so too: a process ended between the
    // file and the row leaves a label that is uploaded at the next start, never one whose edit the row
    // calls uploaded.
    copy.db_saveNet = 0;
    if (!bean.db_id.isEmpty()) {
        TemplateUpdate waiting;
        waiting.saveNet = 0;
        waiting.timestamp = copy.db_ctimestamp;
        if (LocalTemplates::update(bean.db_id.toLongLong(), copy.customized, waiting) < 0) {
            failure_ = QStringLiteral("the list of local templates could not be updated");
            failedPath_ = databaseFile();
            co_return false;
        }
    }
    bool existed = true;
    if (!bean.db_fileBookmark.isEmpty()) {
        if (MacosFileUtil::writeTemplate(bean.db_fileBookmark, QString::fromUtf8(TemplateFile::encode(copy))).isEmpty())
            co_return false;
    } else {
        if (!ownFile(path)) {
            const Claim claim = claimFileName(path, &failure_);
            failedPath_ = path;
            nameTaken_ = claim == Claim::taken;
            if (claim != Claim::claimed)
                co_return false;
            existed = false;
        }
        if (const std::optional<QString> why = writeTemplateFile(path, copy)) {
            failure_ = *why;
            failedPath_ = path;
            if (!existed)
                CacheHelper::deleteFile(path);
            co_return false;
        }
    }
    if (!bean.db_id.isEmpty()) {
        TemplateUpdate update;
        update.title = copy.title;
        update.width = copy.width;
        update.height = copy.height;
        update.timestamp = copy.db_ctimestamp;
        update.netId = copy.id;
        update.filePath = path;
        update.fileBookmark = copy.db_fileBookmark;
        update.saveNet = 0;
        update.saveNetErrorTimes = 0;
        if (LocalTemplates::update(bean.db_id.toLongLong(), copy.customized, update) < 0) {
            failure_ = QStringLiteral("the list of local templates could not be updated");
            failedPath_ = databaseFile();
            co_return false;
        }
    } else {
        TemplateInsert insert;
        insert.fileBookmark = copy.db_fileBookmark;
        insert.timestamp = copy.db_ctimestamp;
        insert.netId = copy.id;
        insert.customized = copy.customized;
        const qint64 id = LocalTemplates::insert(path, copy.title, copy.width, copy.height, insert);
        if (id < 0) {
            failure_ = QStringLiteral("the list of local templates could not be updated");
            failedPath_ = databaseFile();
            // A file no row lists would only block its title's name.
            if (!existed)
                CacheHelper::deleteFile(path);
            co_return false;
        }
        bean.db_id = copy.db_id = QString::number(id);
    }
    copy.db_saveNet = 0;
    upload_.reset();
    if (CacheHelper::internalFilePath(path)) {
        // Asked before the queue can take the save up, so its attempt cannot end unheard.
        if (UserUtil::isLogin() && TemplateUtil::isRunning())
            upload_ = TemplateUtil::nextAttempt(copy.db_id, cloudAnswerMs);
        state_->services.bus.fire(TemplateUtilAddEvent{shared(copy)});
    }
    state_->services.bus.fire(TemplateLocalRefreshEvent{});
    bean.db_fileBookmark = copy.db_fileBookmark;
    bean.db_filePath = path;
    markSaved(*this, *copy.editJsonString);
    rememberDataSource(*this, path);
    SaveUtil::updateRelativeTemplate(copy);
    co_return true;
}

QFuture<void> NewTemplateLogic::onSaveAsLocal()
{
    const TemplateBean &bean = state_->templateBean;
    const std::optional<QString> path = co_await PickUtil::saveFilePath(
        LocaleTextUtil::text("dialog_save_to"), QString::fromLatin1(ShareUtil::templateSuffix), ShareUtil::db_template_fileName(bean.title));
    if (!path)
        co_return;
    const std::optional<TemplateBean> copy = co_await filledCopy(this, true);
    if (!copy) {
        tellFailure(QString());
        co_return;
    }
    if (const std::optional<QString> why = writeTemplateFile(*path, *copy)) {
        tellWriteFailure(*why, *path, fileNotKept(*path));
        co_return;
    }
    const std::optional<TemplateBean> registered = TemplateUtil::saveAsLocal(*copy, QString(), *path);
    if (!registered) {
        tellWriteFailure(QStringLiteral("the file was written but could not be listed among the local templates"),
                         databaseFile(), labelNotKept(copy->title));
        co_return;
    }
    AppOverlay::toastKey(QStringLiteral("success_save"));
    markSaved(*this, *copy->editJsonString);
    rememberDataSource(*this, *path);
    openOne(*registered);
}

QFuture<bool> NewTemplateLogic::checkDocNum()
{
    return FileUtil::checkDocNum();
}

QFuture<void> NewTemplateLogic::onSaveAsNet()
{
    // The editor may be closed when the upload answers; the bus is the application's.
    EventBus &bus = state_->services.bus;
    if (!UserUtil::isLogin()) {
        AppOverlay::toastKey(QStringLiteral("hint_no_login_tip"));
        co_return;
    }
    if (!co_await checkDocNum())
        co_return;
    const QString folder = LocalTemplates::fileDir();
    const QString title = state_->templateBean.title;
    const bool taken = CacheDBUtil::queryOneTemplateFile(folder, true, ShareUtil::db_template_fileName(title)).has_value();
    // Named before the await: GCC 12 destroys a conditional's object inside a co_await twice.
    const QString proposed = taken ? renameTitle(title, folder) : title;
    const std::optional<QString> name =
        co_await showTemplateTitleDialog(folder, proposed, true, LocaleTextUtil::text("dialog_save_as_net"));
    if (!name || name->isEmpty())
        co_return;
    co_await settle(netTitleSettleMs);
    std::optional<TemplateBean> filled = co_await filledCopy(this, false);
    if (!filled)
        co_return;
    TemplateBean copy = std::move(*filled);
    copy.db_ctimestamp = nowMs();
    copy.title = *name;
    copy.db_id.clear();
    copy.id.clear();
    const BNLoadingResult<std::optional<TemplateBean>> stored = co_await showLoading(saveDataToNet(copy));
    if (!stored.value() || !*stored.value()) {
        AppOverlay::toastKey(QStringLiteral("failure_save"));
        co_return;
    }
    AppOverlay::toastKey(QStringLiteral("success_save"));
    bus.fire(TemplateNetRefreshEvent{});
    markSaved(*this, *copy.editJsonString);
    openOne(**stored.value());
}

QFuture<std::optional<TemplateBean>> NewTemplateLogic::saveDataToNet(TemplateBean copy)
{
    // Background bytes that fail to upload fail the save: the cloud template would lose its background.
    const std::optional<QString> background = co_await TemplateUtil::backgroundAddress(copy, true);
    if (!background || !copy.editCoverData || !copy.editJsonString)
        co_return std::nullopt;
    const QString cover = co_await RequestUploadClient::uploadFileData(*copy.editCoverData, QStringLiteral("cover.png"));
    if (cover.isEmpty())
        co_return std::nullopt;
    const QString link = co_await RequestUploadClient::uploadFileData(*copy.editJsonString, QStringLiteral("json.json"));
    if (link.isEmpty())
        co_return std::nullopt;
    if (copy.isPublic())
        copy.id.clear();
    const std::optional<NetResponse> envelope = co_await netClient().post<NetResponse>(
        QStringLiteral("/api/v1/template/modify"), TemplateUtil::registration(copy, *background, cover, link));
    if (envelope && envelope->code == QLatin1String(countLimitCode)) {
        AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
        co_return std::nullopt;
    }
    if (!envelope || envelope->err != 0 || !envelope->data || !envelope->data->is_object())
        co_return std::nullopt;
    QString id;
    try {
        id = TemplateBean::fromJson(*envelope->data).id;
    } catch (const std::exception &error) {
        qCWarning(lcTemplateSave) << "the stored template could not be read:" << error.what();
    }
    if (id.isEmpty())
        co_return std::nullopt;
    copy.id = id;
    // The new template is the user's own, never the gallery's it may have been opened from.
    copy.visibility = QStringLiteral("PRIVATE");
    auto local = std::make_shared<TemplateBean>(copy);
    co_await saveAsDataToNetLocal(local);
    co_return *local;
}

QFuture<void> NewTemplateLogic::saveAsDataToNetLocal(std::shared_ptr<TemplateBean> copy)
{
    const QString path = LocalTemplates::filePath(copy->title);
    // The cloud copy stands without it: a file of that name is never written over.
    if (claimFileName(path) != Claim::claimed)
        return QtFuture::makeReadyFuture();
    // The file says it is the cloud copy, so a rebuilt database links it again instead of uploading it anew.
    copy->db_saveNet = savedInCloud;
    if (writeTemplateFile(path, *copy)) {
        CacheHelper::deleteFile(path);
        return QtFuture::makeReadyFuture();
    }
    TemplateInsert insert;
    insert.netId = copy->id;
    insert.saveNet = savedInCloud;
    insert.customized = copy->customized;
    const qint64 id = LocalTemplates::insert(path, copy->title, copy->width, copy->height, insert);
    if (id < 0)
        return QtFuture::makeReadyFuture();
    state_->services.bus.fire(TemplateLocalRefreshEvent{});
    copy->db_filePath = path;
    copy->db_id = QString::number(id);
    return QtFuture::makeReadyFuture();
}

QByteArray NewTemplateLogic::imageToPdf(const QByteArray &png) const
{
    const TemplateBean &bean = state_->templateBean;
    return pdfOfImage(png, QSizeF(bean.width, bean.height) * fallbackPointsPerMm);
}

QFuture<void> NewTemplateLogic::onSaveAsFile(int kind)
{
    const std::optional<TemplateBean> copy = co_await filledCopy(this, true);
    if (!copy) {
        tellFailure(QString());
        co_return;
    }
    const QByteArray &cover = *copy->editCoverData;
    QString extension;
    QByteArray bytes;
    if (kind == 1) {
        extension = QStringLiteral("jpg");
        bytes = jpegOfImage(cover);
    } else if (kind == 2) {
        extension = QStringLiteral("pdf");
        const TemplateBean &bean = state_->templateBean;
        const QSizeF page = QSizeF(bean.width, bean.height) * fallbackPointsPerMm;
        // Handed back: the loading overlay continues it on this thread.
        const QFuture<BNLoadingResult<QByteArray>> making =
            showLoading(runHandedBack([cover, page] { return pdfOfImage(cover, page); }));
        const BNLoadingResult<QByteArray> pdf = co_await making;
        bytes = pdf.value().value_or(QByteArray());
    } else {
        extension = QStringLiteral("png");
        bytes = cover;
    }
    if (bytes.isEmpty()) {
        tellFailure(QStringLiteral("the picture could not be made"));
        co_return;
    }
    const std::optional<QString> path = co_await PickUtil::saveFilePath(
        LocaleUtil::marks().bracketed(LocaleTextUtil::text("dialog_save_as_image"), QStringLiteral("*.") + extension),
        QLatin1Char('.') + extension, state_->templateBean.title + QLatin1Char('.') + extension);
    if (!path)
        co_return;
    if (const std::optional<QString> why = writeWholeFile(*path, bytes)) {
        tellWriteFailure(*why, *path, fileNotKept(*path));
    }
}

void NewTemplateLogic::openOne(const TemplateBean &templateBean)
{
    // Copies first: closing the tab deletes this logic and its record.
    const TemplateBean closing = state_->templateBean;
    TemplateBean opening = templateBean;
    MainLogic::closedTemplate(closing);
    MainLogic::openTemplate(opening);
}
