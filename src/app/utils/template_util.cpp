/*
 * Uploads locally saved labels to the user's cloud account one at a time, and makes local or cloud
 * copies of templates. A pass runs through saveData(), saveToNetData() and stepDone(), which
 * returns to saveData() through the event loop until the queue is empty, the connection is gone or
 * the user is signed out. Within a step the background, cover and document are uploaded before the
 * template is registered with their addresses. The queue, the busy flag, the retry state and the
 * cloud ids not yet stored are shared by all these steps, whose continuations run on the
 * application object's thread. init() must run before uploads can follow changes of connection and
 * saves announced on the event bus.
 */
#include "app/utils/template_util.h"

#include "app/bean/template_file.h"
#include "app/generated/app_translation.h"
#include "app/net/net_client.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/db/upload_holds.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/save_util.h"
#include "app/utils/share_util.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "ostrel/url_check.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QSet>
#include <QTimer>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The running state lives in the queue entry; the row updates in this code write waiting or done.
// An upload cut short by the program's end is therefore still waiting in the database.
constexpr qint64 saveNetWaiting = 0;
constexpr qint64 saveNetRunning = 1;
constexpr qint64 saveNetDone = 2;
constexpr const char *countLimitCode = "DOCUMENT_COUNT_LIMIT";
constexpr const char *publicVisibility = "PUBLIC";
constexpr const char *privateVisibility = "PRIVATE";

// Wraps a value known at once, so that a branch with nothing to wait for returns the same future
// type as one that asks the server.
template <class T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Queue uploads run in the background and are repeated on failure, so their requests ask for no
// error message on screen.
NetClient::Options quiet()
{
    NetClient::Options options;
    options.showErrorToast = false;
    return options;
}

// Events carry a copy of their own: later changes to the queue entry do not reach a receiver that
// still holds the event's template.
SharedTemplate shared(const TemplateBean &bean)
{
    return std::make_shared<const TemplateBean>(bean);
}

// The template's id in the server's answer, empty when it is no success with a template.
QString answeredId(const std::optional<NetResponse> &envelope)
{
    if (!envelope || envelope->err != 0 || !envelope->data || !envelope->data->is_object())
        return {};
    const auto id = envelope->data->find("id");
    if (id == envelope->data->end())
        return {};
    // The id may come as a JSON string or a number: both "42" and 42 give 42 as text. Any other
    // kind counts as no id.
    return id->is_string() ? QString::fromStdString(id->get<std::string>())
                           : id->is_number() ? QString::fromStdString(id->dump()) : QString();
}

Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(utf8(text));
    return list;
}

QStringList splitList(const QString &joined)
{
    // Splitting an empty text would give a list with one empty item, and the server would be sent
    // a tag without a name.
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
}

// The decision is for one version of the label, named by its timestamp, and for the current
// account. A label saved again after a refusal carries a new timestamp and is judged anew.
bool mayUpload(const TemplateBean &bean)
{
    return UploadHolds::mayUpload(bean.db_id, bean.db_ctimestamp, UploadHolds::account());
}

// The local ids whose upload the server just refused for good.
QSet<QString> &refusedNow()
{
    // refused() adds an id and stepDone() takes it out. Both a refusal and a real upload end a
    // step with true, and this set is how stepDone() tells waiting callers which it was.
    static QSet<QString> ids;
    return ids;
}

// A version the server refuses for good: said once, held from the queue until the label changes; the entry
// is done with, its row left as not in the cloud.
bool refused(const std::shared_ptr<TemplateBean> &bean, int status)
{
    qWarning("template %s is not uploaded: the server refused it with %d", qUtf8Printable(bean->title), status);
    if (!UploadHolds::refuse(bean->db_id, {bean->db_ctimestamp, status}))
        qWarning("template %s: its refusal could not be kept; it is tried again at the next start",
                 qUtf8Printable(bean->title));
    AppOverlay::toast(UploadHolds::refusalText(bean->title, status));
    refusedNow().insert(bean->db_id);
    // The row goes back to waiting because no cloud copy exists. What keeps this version out of
    // later passes is the stored refusal, which mayUpload() consults, not this state.
    bean->db_saveNet = saveNetWaiting;
    (void)TemplateUtil::_updateLocal(*bean);
    // True means done with: stepDone() removes the entry without counting a failed try.
    return true;
}

// The local labels still to upload for the signed-in account.
QList<TemplateBean> waitingUploads()
{
    QList<TemplateBean> waiting = CacheDBUtil::querySaveNetTemplates();
    waiting.removeIf([](const TemplateBean &bean) { return !mayUpload(bean); });
    return waiting;
}

} // namespace

// Builds the body for the server's modify request from the record and the addresses of the files
// already uploaded. Tags go by name and classifications by id.
TemplateUtil::Json TemplateUtil::registration(const TemplateBean &bean, const QString &background, const QString &cover,
                                               const QString &link)
{
    QStringList tags;
    for (const auto &tag : bean.tags)
        tags << tag.name;
    QStringList classifications;
    for (const auto &classification : bean.classifications)
        classifications << classification.id;
    Json metadata = Json::object();
    if (!bean.specification_id.isEmpty())
        metadata["specification_id"] = utf8(bean.specification_id);
    metadata["shape"] = bean.type != 0 ? "CIRCLE" : "RECTANGLE";
    metadata["width"] = double(bean.width);
    metadata["height"] = double(bean.height);
    metadata["background"] = utf8(background);
    metadata["column_count"] = bean.column_count;
    metadata["column_gap"] = double(bean.column_gap);
    metadata["background_color"] = utf8(bean.background_color);

    Json body = Json::object();
    // The id is left out rather than sent empty: with an id the request changes that cloud
    // template, without one it makes a new one.
    if (!bean.id.isEmpty())
        body["id"] = utf8(bean.id);
    body["title"] = utf8(bean.title);
    body["edition"] = {{"cover", utf8(cover)}, {"link", utf8(link)}};
    // A record may hold its tags as objects or only as comma-separated text. The text is used when
    // there are no objects, so "a,b" is sent as two tags; classifications work the same way.
    body["tags"] = textList(bean.tags.isEmpty() ? splitList(bean.tagsString) : tags);
    body["classifications"] =
        textList(bean.classifications.isEmpty() ? splitList(bean.classificationsString) : classifications);
    body["metadata"] = std::move(metadata);
    body["visibility"] = privateVisibility;
    body["customized"] = bean.customized;
    body["variables"] = utf8(bean.variables);
    return body;
}

// No value means the upload must stop and be tried again; an empty address means it goes on
// without a background. With bytesRequired, a failed upload of the picture's bytes gives no value
// instead of an empty address.
QFuture<std::optional<QString>> TemplateUtil::backgroundAddress(const TemplateBean &bean, bool bytesRequired)
{
    using Answer = std::optional<QString>;
    if (bean.backgroundData && !bean.backgroundData->isEmpty())
        return RequestUploadClient::uploadFileData(*bean.backgroundData, QStringLiteral("background.png"))
            .then([bytesRequired](const QString &address) {
                return address.isEmpty() && bytesRequired ? Answer() : Answer(address);
            });
    // Nothing to upload: the label has no background, or it is on the web already and its address
    // is registered as it stands.
    if (bean.background.isEmpty() || UrlCheck::isWebAddress(bean.background))
        return ready(Answer(bean.background));
    // A template file from anyone can name any local file: only a picture ever leaves this computer.
    QImageReader reader(bean.background);
    if (!reader.canRead()) {
        qWarning("Template %s: background %s is no picture and is not uploaded", qUtf8Printable(bean.title),
                 qUtf8Printable(bean.background));
        // An empty address, not a missing one: trying again would not turn the file into a
        // picture, so the label goes up without it.
        return ready(Answer(QString()));
    }
    return RequestUploadClient::uploadFilePath(bean.background).then([](const QString &address) {
        // Here the picture is known to be readable, so an empty address means the transfer failed,
        // and the step ends as a failed try.
        return address.isEmpty() ? Answer() : Answer(address);
    });
}

// The connection to the old monitor is cut before that monitor is destroyed. The new one is not
// listened to until init() connects it.
void TemplateUtil::setMonitor(std::unique_ptr<ConnectivityMonitor> monitor)
{
    QObject::disconnect(monitorConnection_);
    monitor_ = std::move(monitor);
}

// Makes the system's monitor at first use unless setMonitor() gave another one before, so a
// replacement has to be set ahead of init().
ConnectivityMonitor &TemplateUtil::monitor()
{
    if (!monitor_)
        monitor_ = ConnectivityMonitor::system();
    return *monitor_;
}

void TemplateUtil::init()
{
    // Read before loadData(), which may start a pass at once: saveData() starts nothing while this
    // flag is false.
    online_ = monitor().isOnline();
    loadData();
    // A second init() would otherwise leave two connections, and each change of the network would
    // be handled twice.
    QObject::disconnect(monitorConnection_);
    monitorConnection_ = QObject::connect(&monitor(), &ConnectivityMonitor::onlineChanged, [](bool online) {
        online_ = online;
        // Templates that failed while the connection was gone were dropped from the queue; take them back.
        if (online)
            requeueWaiting();
    });
    events_ = eventBus().onAll([](const BusMessage &message) {
        if (const auto *added = message.as<TemplateUtilAddEvent>()) {
            if (!added->data || !UserUtil::isLogin())
                return;
            addTemplate(*added->data);
            // A running pass finds the new entry by itself, since each step looks at the queue
            // again. Starting another here would upload the same first entry twice at the same
            // time.
            if (!busy_)
                saveData();
        } else if (message.is<TemplateUtilLoginEvent>()) {
            loadData();
        }
    });
}

// Tells a caller how the next try to upload this label ends: true once it is in the cloud, false
// when the try fails or waitMs passes first. When no try can be expected (no pass running, offline
// or signed out), the answer is false at once.
QFuture<bool> TemplateUtil::nextAttempt(const QString &db_id, int waitMs)
{
    if (db_id.isEmpty() || !isRunning() || !online_ || !UserUtil::isLogin())
        return ready(false);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    attempts_.insert(db_id, promise);
    QTimer::singleShot(waitMs, QCoreApplication::instance(), [db_id, promise] {
        // The promise may have been settled already. Only the side that takes it out of the map
        // answers it, so it is never finished twice.
        if (attempts_.remove(db_id, promise) > 0) {
            promise->addResult(false);
            promise->finish();
        }
    });
    return promise->future();
}

// An empty id settles every waiting caller, used when the uploads stop altogether; otherwise only
// those waiting for this label are answered.
void TemplateUtil::settleAttempts(const QString &db_id, bool uploaded)
{
    // The promises are copied out and the map is cleared before any is finished. A continuation
    // that calls nextAttempt() again then adds a new entry that this call does not touch.
    const QList<std::shared_ptr<QPromise<bool>>> settled = db_id.isEmpty() ? attempts_.values() : attempts_.values(db_id);
    if (db_id.isEmpty())
        attempts_.clear();
    else
        attempts_.remove(db_id);
    for (const auto &promise : settled) {
        promise->addResult(uploaded);
        promise->finish();
    }
}

void TemplateUtil::dispose()
{
    // Callers still waiting are answered first, since no later step can be relied on to do it.
    settleAttempts(QString(), false);
    QObject::disconnect(monitorConnection_);
    events_.cancel();
    // A retry timer already started cannot be taken back. It remembers the number it was started
    // with and does nothing once that differs, so 4 here makes a timer from 3 void.
    ++retryGeneration_;
    retryPending_ = false;
    retryRound_ = 0;
    failedInPass_ = false;
    unrecordedIds_.clear();
}

// Makes a queue entry from a database row. If the row could not take its cloud id earlier, the id
// remembered in memory is put in, so the label changes its cloud copy instead of making a second
// one.
std::shared_ptr<TemplateBean> TemplateUtil::queued(const TemplateBean &row)
{
    auto entry = std::make_shared<TemplateBean>(row);
    if (const auto id = unrecordedIds_.constFind(row.db_id); id != unrecordedIds_.cend())
        entry->id = *id;
    return entry;
}

void TemplateUtil::requeueWaiting()
{
    if (!UserUtil::isLogin())
        return;
    for (const TemplateBean &bean : waitingUploads()) {
        // Entries already queued are kept as they are: they may be running, or hold an id or a try
        // count that the row does not have.
        const bool queued = std::any_of(templates.cbegin(), templates.cend(),
                                        [&](const auto &entry) { return entry->db_id == bean.db_id; });
        if (!queued)
            templates.append(TemplateUtil::queued(bean));
    }
    if (!busy_)
        saveData();
}

int TemplateUtil::retryDelayMs(int failedPasses)
{
    constexpr int maxDoublings = 5;
    // Each failed pass doubles the wait: 0 gives retryMs, 1 twice that, 3 eight times. From 5 on
    // it stays at 32 times, which also keeps the shift from overflowing as the count grows.
    return retryMs << std::min(failedPasses, maxDoublings);
}

void TemplateUtil::scheduleRetry()
{
    // Cleared even when a timer is already pending, so that the next pass is judged by its own
    // failures.
    failedInPass_ = false;
    // One timer at a time: it takes back every waiting label, so a second one would add nothing
    // and would raise the delay too early.
    if (retryPending_)
        return;
    retryPending_ = true;
    const quint64 generation = retryGeneration_;
    // The round is counted up after the delay is worked out, so the first retry waits the shortest
    // time. saveData() sets it back to 0 when a pass ends without failures.
    QTimer::singleShot(retryDelayMs(retryRound_++), QCoreApplication::instance(), [generation] {
        if (generation != retryGeneration_)
            return;
        retryPending_ = false;
        requeueWaiting();
    });
}

// Builds the queue anew from the database, at the start and after a sign-in. Entries whose row no
// longer waits, or may not be uploaded for this account, fall out.
void TemplateUtil::loadData()
{
    if (!UserUtil::isLogin())
        return;
    QList<std::shared_ptr<TemplateBean>> queue;
    for (const TemplateBean &bean : waitingUploads()) {
        const auto running = std::find_if(templates.cbegin(), templates.cend(), [&](const auto &entry) {
            return entry->db_saveNet == saveNetRunning && entry->db_id == bean.db_id;
        });
        // A running upload keeps its own object. stepDone() finds its entry by pointer, and
        // checkNetSaving() reads the running state from it; a fresh copy would be uploaded a
        // second time.
        queue.append(running != templates.cend() ? *running : queued(bean));
    }
    templates = queue;
    qInfo("Templates waiting for upload: %lld", qlonglong(templates.size()));
    if (!busy_)
        saveData();
}

// Either ends the pass or starts one step for the first entry. stepDone() calls it again after
// each step, so the end conditions are checked between any two uploads.
void TemplateUtil::saveData()
{
    if (!UserUtil::isLogin() || templates.isEmpty() || !online_) {
        busy_ = false;
        // Signed out or offline, no try will follow soon, so waiting callers are told now instead
        // of running into their time limit.
        if (!UserUtil::isLogin() || !online_)
            settleAttempts(QString(), false);
        // While offline the monitor's report brings the pass back; online, only time can.
        if (failedInPass_ && online_ && UserUtil::isLogin())
            scheduleRetry();
        else if (!failedInPass_)
            retryRound_ = 0;
        return;
    }
    busy_ = true;
    // The entry stays in the queue during its upload, so checkNetSaving() and addTemplate() can
    // see that this label is running.
    const std::shared_ptr<TemplateBean> entry = templates.constFirst();
    saveToNetData(entry).then(QCoreApplication::instance(), [entry](bool done) { stepDone(entry, done); });
}

// Takes in the result of one step. With A and B queued, a first failure of A gives B, A; if A
// fails again it leaves the queue, its failure is counted in the database, and the end of the pass
// sets a retry timer.
void TemplateUtil::stepDone(const std::shared_ptr<TemplateBean> &entry, bool done)
{
    // A refused version is done with, but not in the cloud: whoever waits for this attempt hears so.
    settleAttempts(entry->db_id, done && !refusedNow().remove(entry->db_id));
    if (done) {
        // Removal compares pointers, not ids. A newer save of the same label is another object and
        // stays queued for its own upload.
        templates.removeOne(entry);
    } else if (entry->saveNetAgain) {
        entry->db_saveNet = saveNetWaiting;
        entry->db_saveNetErrorTimes += 1;
        TemplateUpdate update;
        update.saveNet = saveNetWaiting;
        update.saveNetErrorTimes = entry->db_saveNetErrorTimes;
        // Unrecorded, the count starts again at the next start; the pass goes on either way.
        if (LocalTemplates::update(entry->db_id.toLongLong(), entry->customized, update) < 0)
            qWarning("template %s: its failed upload could not be counted in the database", qUtf8Printable(entry->title));
        // Passes the changed state on from the queue entry, which is a copy separate from the
        // records held elsewhere.
        SaveUtil::updateRelativeTemplate(*entry);
        templates.removeOne(entry);
        // Remembered until the queue is empty, so the other labels get their turn before
        // saveData() schedules a retry.
        failedInPass_ = true;
    } else {
        entry->db_saveNet = saveNetWaiting;
        templates.removeOne(entry);
        // Marks the one repeat within this pass. The entry goes to the end, so a label that fails
        // does not hold up those behind it.
        entry->saveNetAgain = true;
        templates.append(entry);
    }
    // The next step starts from the event loop, so a long queue never deepens the stack.
    QTimer::singleShot(0, QCoreApplication::instance(), &TemplateUtil::saveData);
}

// True means the entry is done with, whether uploaded or passed over; false means a failed try.
// The checks that need no network come first, so a label that must not go up costs no request.
QFuture<bool> TemplateUtil::saveToNetData(const std::shared_ptr<TemplateBean> &bean)
{
    if (bean->db_saveNet == saveNetDone)
        return ready(true);
    // Kept at a sign-out for another account, or this version refused for good: done with, row unchanged.
    if (!mayUpload(*bean))
        return ready(true);
    // A stored document that is not even JSON (a truncated file) never replaces its cloud copy; the row
    // stays waiting, so a mended file goes up at the next pass.
    if (bean->editJsonString && !Json::accept(bean->editJsonString->cbegin(), bean->editJsonString->cend())) {
        qWarning("template %s is not uploaded: its document cannot be read", qUtf8Printable(bean->title));
        return ready(true);
    }
    // A label with a cloud id changes a template that is already counted, so only a new one needs
    // room in the account. A quota that cannot be read counts as no room and makes this a failed
    // try.
    QFuture<bool> room = ready(true);
    if (bean->id.isEmpty())
        room = FileUtil::docCount(false).then([](const std::optional<DocCountBean> &quota) {
            return quota && quota->hasRoom();
        });
    return room
        .then(QCoreApplication::instance(), [bean](bool hasRoom) {
            if (!hasRoom)
                return ready(false);
            // Set only now, after the quota answer: from here checkNetSaving() reports the label
            // as being saved until the step ends.
            bean->db_saveNet = saveNetRunning;
            // A value from the gallery step ends the upload with that result; none leads on to the
            // files. unwrap() turns the nested futures into one, so the caller waits for the whole
            // chain.
            return copyFromGallery(bean)
                .then(QCoreApplication::instance(),
                      [bean](std::optional<bool> ended) { return ended ? ready(*ended) : uploadAndRegister(bean); })
                .unwrap();
        })
        .unwrap();
}

// Ends the upload (true) when the account is full; none goes on with the upload.
QFuture<std::optional<bool>> TemplateUtil::copyFromGallery(const std::shared_ptr<TemplateBean> &bean)
{
    // Only a public template with an id is copied. The user's own labels and new ones go straight
    // on.
    if (bean->visibility != QLatin1String(publicVisibility) || bean->id.isEmpty())
        return ready(std::optional<bool>());
    return netClient()
        .post<NetResponse>(QStringLiteral("/api/v1/template/copy"), Json{{"id", utf8(bean->id)}}, {}, quiet())
        .then(QCoreApplication::instance(), [bean](const std::optional<NetResponse> &envelope) -> std::optional<bool> {
            // Done whatever the answer is: the gallery's id must not be used for the user's
            // version. Without an id from the copy, the label is later registered as a new
            // template.
            bean->visibility = QLatin1String(privateVisibility);
            bean->id.clear();
            // A full account will not take the label in this pass either way, so the entry is done
            // with once its row is written. If the write fails, the false result keeps it for
            // another try.
            if (envelope && envelope->code == QLatin1String(countLimitCode)) {
                bean->db_saveNet = saveNetWaiting;
                return _updateLocal(*bean);
            }
            const QString copied = answeredId(envelope);
            if (!copied.isEmpty()) {
                // With the copy's id set, registerTemplate() changes that copy instead of making
                // another template.
                bean->id = copied;
                TemplateUpdate update;
                update.netId = copied;
                update.timestamp = bean->db_ctimestamp;
                // The copy's id is kept in memory and written again with the upload's end.
                if (LocalTemplates::update(bean->db_id.toLongLong(), bean->customized, update) < 0)
                    qWarning("template %s: the id of its cloud copy could not be written yet", qUtf8Printable(bean->title));
                else
                    (void)CacheDBUtil::recordCloudLink(bean->db_id, copied, bean->db_ctimestamp, false);
                SaveUtil::updateRelativeTemplate(*bean);
            }
            return std::nullopt;
        });
}

// Uploads one file after the other, each only when the one before has an address, and registers
// last. No address is stored on the way, so a later try starts again with the background.
QFuture<bool> TemplateUtil::uploadAndRegister(const std::shared_ptr<TemplateBean> &bean)
{
    return backgroundAddress(*bean)
        .then(QCoreApplication::instance(), [bean](const std::optional<QString> &background) {
            if (!background)
                return ready(false);
            // A label without a cover picture is not registered. It counts as a failed try and
            // takes the same way through the queue as a network failure.
            if (!bean->editCoverData || bean->editCoverData->isEmpty())
                return ready(false);
            // The background address is copied into the continuation, since the optional it came
            // from is gone by the time the cover's answer arrives.
            return RequestUploadClient::upload(*bean->editCoverData, QStringLiteral("cover.png"))
                .then(QCoreApplication::instance(), [bean, background = *background](const UploadAnswer &cover) {
                    // A lasting refusal is kept apart from a missing address: refused() ends this
                    // version for good, while a missing address leads to another try.
                    if (cover.lastingRefusal != 0)
                        return ready(refused(bean, cover.lastingRefusal));
                    if (cover.address.isEmpty() || !bean->editJsonString || bean->editJsonString->isEmpty())
                        return ready(false);
                    return RequestUploadClient::upload(*bean->editJsonString, QStringLiteral("json.json"))
                        .then(QCoreApplication::instance(), [bean, background, cover](const UploadAnswer &link) {
                            if (link.lastingRefusal != 0)
                                return ready(refused(bean, link.lastingRefusal));
                            return link.address.isEmpty() ? ready(false)
                                                          : registerTemplate(bean, background, cover.address, link.address);
                        })
                        .unwrap();
                })
                .unwrap();
        })
        .unwrap();
}

// Makes the uploaded files a template of the user's account, then writes the cloud id and state
// back to the row. True is returned only when the database has taken them.
QFuture<bool> TemplateUtil::registerTemplate(const std::shared_ptr<TemplateBean> &bean, const QString &background,
                                             const QString &cover, const QString &link)
{
    // A gallery template is never changed in place.
    if (bean->visibility == QLatin1String(publicVisibility))
        bean->id.clear();
    return netClient()
        .post<NetResponse>(QStringLiteral("/api/v1/template/modify"), registration(*bean, background, cover, link), {},
                           quiet())
        .then(QCoreApplication::instance(), [bean](const std::optional<NetResponse> &envelope) {
            if (envelope && envelope->code == QLatin1String(countLimitCode)) {
                bean->db_saveNet = saveNetWaiting;
                return _updateLocal(*bean);
            }
            const QString id = answeredId(envelope);
            // No id means the server gave no usable success. Nothing was changed in the row, so
            // the step can be repeated.
            if (id.isEmpty())
                return false;
            bean->id = id;
            // Looks for another entry of the same label, which addTemplate() appends instead of
            // replacing an upload that is running.
            const auto newer = std::find_if(templates.cbegin(), templates.cend(), [&](const auto &entry) {
                return entry != bean && entry->db_id == bean->db_id;
            });
            if (newer != templates.cend()) {
                // Saved again during the upload: that save is uploaded next, as a change of this cloud template.
                (*newer)->id = id;
                // Still marked public, the newer entry would be copied from the gallery again and
                // lose the id it was just given.
                if ((*newer)->visibility == QLatin1String(publicVisibility))
                    (*newer)->visibility = QLatin1String(privateVisibility);
                // The cloud now holds the older content. The row stays waiting, so the newer save
                // is still found if the program ends before its upload.
                bean->db_saveNet = saveNetWaiting;
                const bool recorded = _updateLocal(*bean);
                SaveUtil::updateRelativeTemplate(*bean);
                return recorded;
            }
            bean->db_saveNet = saveNetDone;
            eventBus().fire(TemplateNetRefreshEvent{shared(*bean)});
            // A row that does not know its cloud id would be uploaded as a new template at the next start:
            // the entry stays queued, holding the id, until the database takes it.
            return _updateLocal(*bean);
        });
}

// Writes the entry's cloud id and upload state to its row and, if that worked, tells the rest of
// the program. Steps return its result, so a failed write keeps the entry in the queue.
bool TemplateUtil::_updateLocal(const TemplateBean &bean)
{
    TemplateUpdate update;
    update.netId = bean.id;
    update.timestamp = bean.db_ctimestamp;
    update.saveNet = bean.db_saveNet;
    update.saveNetErrorTimes = bean.db_saveNetErrorTimes;
    if (LocalTemplates::update(bean.db_id.toLongLong(), bean.customized, update) < 0) {
        qWarning("template %s stays queued: the database did not take its upload state", qUtf8Printable(bean.title));
        // queued() puts this id into entries built from the row later, until a write succeeds or
        // dispose() clears the list.
        if (!bean.id.isEmpty())
            unrecordedIds_.insert(bean.db_id, bean.id);
        return false;
    }
    // The row now holds the id itself; an old one kept here would override it when the label is
    // next queued.
    unrecordedIds_.remove(bean.db_id);
    // The file holds the link too, once the row does: a database rebuilt from the files finds the cloud copy
    // instead of uploading the label as a new one.
    if (!bean.id.isEmpty())
        (void)CacheDBUtil::recordCloudLink(bean.db_id, bean.id, bean.db_ctimestamp, bean.db_saveNet == saveNetDone);
    SaveUtil::updateRelativeTemplate(bean);
    eventBus().fire(TemplateUtilLocalRefreshEvent{shared(bean)});
    return true;
}

// Queues a copy of a saved label at the end. An entry still waiting is replaced, since its content
// is out of date; one being uploaded is left alone and the new save follows it.
void TemplateUtil::addTemplate(const TemplateBean &bean)
{
    auto entry = std::make_shared<TemplateBean>(bean);
    for (qsizetype at = 0; at < templates.size(); ++at) {
        if (templates.at(at)->db_id != bean.db_id)
            continue;
        // The running upload gives the label a private cloud template. The save queued behind it
        // must not count as a gallery template, or it would be copied once more.
        if (templates.at(at)->db_saveNet != saveNetWaiting)
            entry->visibility = QLatin1String(privateVisibility);
        else
            templates.removeAt(at);
        // Leaving the loop here also matters for the index: removeAt() has just moved the later
        // entries down by one.
        break;
    }
    // The saved content is new, so it gets the full two tries of a pass whatever happened to the
    // version before.
    entry->saveNetAgain = false;
    templates.append(entry);
}

bool TemplateUtil::checkNetSaving(const TemplateBean &bean)
{
    // A label without a row has no entry that could be told apart by id; an empty id would match
    // any other entry without one.
    if (bean.db_id.isEmpty())
        return false;
    return std::any_of(templates.cbegin(), templates.cend(), [&](const auto &entry) {
        return entry->db_id == bean.db_id && entry->db_saveNet == saveNetRunning;
    });
}

// Besides answering, this fills in the caller's db_id when only the cloud id is known. Running
// uploads are compared by row id, so without it one of this label would be missed.
bool TemplateUtil::canUpdate(TemplateBean &bean)
{
    if (bean.db_id.isEmpty() && !bean.id.isEmpty()) {
        if (const std::optional<TemplateBean> row = LocalTemplates::queryOne(bean.id))
            bean.db_id = row->db_id;
    }
    return !checkNetSaving(bean);
}

// Fetches document and cover, writes them as a template file and records that file as a local
// label. The arguments are taken by value because the coroutine still uses them after its waits,
// when the caller's own may be gone.
QFuture<bool> TemplateUtil::download(TemplateBean bean, QString path)
{
    const std::optional<QByteArray> document = co_await netClient().getSimple(bean.link);
    if (!document)
        co_return false;
    bean.editJsonString = *document;
    const QString coverPath = LocalTemplates::coverImagePath(bean.db_id);
    if (!co_await netClient().downloadSimple(bean.cover, coverPath))
        co_return false;
    const std::optional<CacheHelper::FileContent> cover = CacheHelper::readFile(coverPath);
    // The file content can be of more than one kind; only raw bytes serve as a cover. A missing
    // file and content of another kind both end the download.
    const QByteArray *coverBytes = cover ? std::get_if<QByteArray>(&*cover) : nullptr;
    if (!coverBytes)
        co_return false;
    bean.editCoverData = *coverBytes;
    // The file has to exist before saveAsLocal() runs, which records it and relies on it having
    // been written from this record.
    if (!TemplateFile::write(path, bean))
        co_return false;
    co_return saveAsLocal(std::move(bean), QString(), path).has_value();
}

// Records the file at path as a local label, with the file's name as its title. A path already
// known updates its row, a new one gets a row; none is returned when the database refuses either.
std::optional<TemplateBean> TemplateUtil::saveAsLocal(TemplateBean bean, const QString &bookmark, const QString &path)
{
    bean.title = CacheHelper::fileBaseNameWithoutExtension(path);
    // The copy starts without row and cloud id. With the old ones it would stand for the source
    // label, and saving it would change the source's row or cloud template.
    bean.db_id.clear();
    bean.id.clear();
    bean.db_local = 1;
    const ShareUtil::FileRow row = ShareUtil::findOrInsertFile(bean, path, bookmark);
    if (!row.existing) {
        if (row.insertedId < 0)
            return std::nullopt;
        // The record given to the event and the caller must match the row just inserted, so its
        // id, path and upload state are filled in by hand.
        bean.db_id = QString::number(row.insertedId);
        bean.db_saveNet = 0;
        bean.db_filePath = path;
        bean.db_fileBookmark = bookmark;
        eventBus().fire(TemplateLocalRefreshEvent{shared(bean)});
        return bean;
    }
    // The file at `path` was just written from `bean`: the stored record is its document under the row.
    TemplateBean stored = std::move(bean);
    CacheDBUtil::takeRow(stored, *row.existing);
    TemplateUpdate update;
    update.filePath = path;
    update.fileBookmark = bookmark;
    update.width = stored.width;
    update.height = stored.height;
    update.netId = stored.id;
    // The file's content has been replaced, so earlier upload results no longer apply: the state
    // goes back to waiting and the failures to 0.
    update.saveNet = 0;
    update.saveNetErrorTimes = 0;
    if (LocalTemplates::update(stored.db_id.toLongLong(), stored.customized, update) < 0)
        return std::nullopt;
    // The same values are set in the record only after the write succeeded, so receivers of the
    // event never see a state the database refused.
    stored.db_saveNet = 0;
    stored.db_saveNetErrorTimes = 0;
    stored.db_filePath = path;
    stored.db_fileBookmark = bookmark;
    eventBus().fire(TemplateLocalRefreshEvent{shared(stored)});
    return stored;
}

bool TemplateUtil::copyAsLocal(TemplateBean bean, const QString &path)
{
    // Written first, so a file that cannot be written leaves no row pointing to it.
    if (!TemplateFile::write(path, bean))
        return false;
    return saveAsLocal(std::move(bean), QString(), path).has_value();
}

// Asks the server to copy a cloud template under a new title; no files are sent. A full account is
// told to the user here and answered as other, so the caller can tell it from a plain failure.
QFuture<NetResponseAction> TemplateUtil::copyAsNet(TemplateBean bean)
{
    if (bean.id.isEmpty())
        co_return NetResponseAction::failure;
    // The title gets a hyphen and the word for a copy in the current language, so "Box" becomes
    // "Box-" followed by that word.
    const QString title =
        bean.title + QLatin1Char('-') + AppTranslation::text(QStringLiteral("generic_replica"), LocaleUtil::getLocaleCode());
    const Json body = {{"id", utf8(bean.id)}, {"title", utf8(title)}};
    const std::optional<NetResponse> answer =
        co_await netClient().post<NetResponse>(QStringLiteral("/api/v1/template/copy"), body);
    if (!answer)
        co_return NetResponseAction::failure;
    if (answer->code == QLatin1String(countLimitCode)) {
        AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
        co_return NetResponseAction::other;
    }
    if (answeredId(answer).isEmpty())
        co_return NetResponseAction::failure;
    // Sent without a template: the server made the copy and this code holds no record of it, so
    // receivers only learn that something changed.
    eventBus().fire(TemplateNetRefreshEvent{});
    co_return NetResponseAction::success;
}

// Only a public template with a local row can be held back, and only while it is uploading: during
// that time copyFromGallery() exchanges its gallery id for that of a private copy.
bool TemplateUtil::canSave(const TemplateBean &bean)
{
    if (bean.db_id.isEmpty() || !bean.isPublic())
        return true;
    return !checkNetSaving(bean);
}

// Asks for one page of the user's own templates in descending order. The pairs in extra are passed
// on as further query parameters.
QFuture<std::optional<TemplatePageBean>> TemplateUtil::myTemplates(int page, int pageSize, const QString &keyword,
                                                                   const QList<std::pair<QString, QString>> &extra)
{
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("pn"), QString::number(page));
    options.queryParameters.addQueryItem(QStringLiteral("ps"), QString::number(pageSize));
    // Without a keyword the parameter is left out entirely, so an empty search is not sent as a
    // filter.
    if (!keyword.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("kw"), keyword);
    options.queryParameters.addQueryItem(QStringLiteral("orderdirection"), QStringLiteral("DESC"));
    for (const auto &[key, value] : extra)
        options.queryParameters.addQueryItem(key, value);
    return netClient().get<TemplatePageBean>(
        QLatin1String(myselfPath), [](const NetClient::Json &data) { return TemplatePageBean::fromJson(data); },
        options);
}
