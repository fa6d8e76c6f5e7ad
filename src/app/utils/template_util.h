// The queue that uploads the templates saved in the application's folder to the user's cloud account,
// one at a time while signed in and online, and the questions other screens ask of it.
#pragma once

#include "app/bean/template_bean.h"
#include "app/bean/template_page_bean.h"
#include "app/utils/connectivity_monitor.h"
#include "app/utils/event_bus.h"
#include "app/net/net_response.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class TemplateUtil {
public:
    static constexpr const char *myselfPath = "/api/v1/template/myself";
    // One page of the signed-in user's cloud templates, newest first; none when the request failed. The
    // cloud lists ask alike, a list with its own filters adding them as extra query items.
    static QFuture<std::optional<TemplatePageBean>> myTemplates(int page, int pageSize, const QString &keyword,
                                                                const QList<std::pair<QString, QString>> &extra = {});

    // Starts the queue: loads what is still to upload and follows connectivity, saves and sign-ins.
    static void init();
    // Stops following them; the queue itself stays.
    static void dispose();
    // Replaces the queue with the local templates still to upload and starts a pass unless one runs; an
    // entry being uploaded stays the same entry.
    static void loadData();
    // One step of a pass; it starts the next by itself until the queue is empty, the user signed out or
    // the internet unreachable.
    static void saveData();
    // Uploads one template: true when done with it (uploaded, or the quota is full), false on failure.
    static QFuture<bool> saveToNetData(const std::shared_ptr<TemplateBean> &bean);
    // Writes the template's cloud state into its row and announces it; false (logged, nothing announced)
    // when the database refused.
    [[nodiscard]] static bool _updateLocal(const TemplateBean &bean);

    using Json = nlohmann::ordered_json;
    // The body of "/api/v1/template/modify" that stores the template with the uploaded addresses of its
    // background, cover and document.
    static Json registration(const TemplateBean &bean, const QString &background, const QString &cover,
                             const QString &link);
    // The background's address: uploaded bytes, an address as it is, or a local picture uploaded; a local
    // file that is no picture is never uploaded and leaves it empty. None when a picture had to be uploaded
    // and could not be; bytes that fail to upload leave it empty unless `bytesRequired`.
    static QFuture<std::optional<QString>> backgroundAddress(const TemplateBean &bean, bool bytesRequired = false);

    // The connectivity monitor the queue follows: the system's unless a test installs its own before init.
    static void setMonitor(std::unique_ptr<ConnectivityMonitor> monitor);
    static ConnectivityMonitor &monitor();
    static bool isBusy() { return busy_; }
    // Whether the queue runs (between init and dispose), so that a save it takes up is uploaded.
    static bool isRunning() { return events_.isActive(); }
    // The outcome of the next upload attempt of the template with this local id: true once it is in the
    // cloud; false when that attempt failed (the queue tries again later), when none can be made now
    // (signed out, offline, the queue stopped) or when none ended within `waitMs`.
    static QFuture<bool> nextAttempt(const QString &db_id, int waitMs);
    // A pass in which an upload failed twice is followed by another after this long, so that an edit saved
    // while the server could not be reached gets there once it answers, without a restart. Each further
    // failing pass doubles the wait, up to 32 times; a pass without failure starts over.
    static inline int retryMs = 60000;
    // The wait before the pass that follows `failedPasses` failing passes in a row (the first is 0).
    static int retryDelayMs(int failedPasses);

    // Waiting and running uploads, first entry next. Entries are shared so that an upload in progress
    // can tell its own entry from a newer save of the same template.
    static inline QList<std::shared_ptr<TemplateBean>> templates;

    // Puts a saved template on the queue in place of a waiting older save of it; an entry being uploaded
    // stays, and the new save is then never copied from the gallery again.
    static void addTemplate(const TemplateBean &bean);

    // The template's upload is running.
    static bool checkNetSaving(const TemplateBean &bean);
    // Whether the template may be changed or deleted now: not while it is being uploaded. A template
    // without local id gets the id of its local row, found by cloud id.
    static bool canUpdate(TemplateBean &bean);

    // Copies between the cloud and template document files the user chose. Every file written is
    // registered as a local template titled by its file name; a file whose registration fails stays.

    // A cloud template (a copy the caller owns) fetched with its cover and written to `path`.
    static QFuture<bool> download(TemplateBean bean, QString path);
    // Registers the file at `path`, just written from `bean`: a file already registered gets its row
    // back with its upload state and failure count reset. The registered template, or none.
    static std::optional<TemplateBean> saveAsLocal(TemplateBean bean, const QString &bookmark, const QString &path);
    // Writes the template to `path` and registers it.
    static bool copyAsLocal(TemplateBean bean, const QString &path);
    // A copy of a cloud template in the user's cloud, titled with "Copy". `other` when the quota is used up
    // (the user was told so).
    static QFuture<NetResponseAction> copyAsNet(TemplateBean bean);
    // Whether the template may be saved now: not a public template while its first upload runs, since
    // that would make a second copy in the user's cloud.
    static bool canSave(const TemplateBean &bean);

private:
    static QFuture<std::optional<bool>> copyFromGallery(const std::shared_ptr<TemplateBean> &bean);
    static QFuture<bool> uploadAndRegister(const std::shared_ptr<TemplateBean> &bean);
    static QFuture<bool> registerTemplate(const std::shared_ptr<TemplateBean> &bean, const QString &background,
                                          const QString &cover, const QString &link);
    static void stepDone(const std::shared_ptr<TemplateBean> &entry, bool done);
    // Adds the local templates still to upload that the queue does not hold (those dropped after failing
    // twice) and starts a pass unless one runs.
    static void requeueWaiting();
    static void scheduleRetry();

    static inline bool busy_ = false;
    static inline bool online_ = true;
    static inline bool failedInPass_ = false;
    static inline bool retryPending_ = false;
    static inline int retryRound_ = 0;
    // Bumped by dispose, so a retry scheduled before it does nothing.
    static inline quint64 retryGeneration_ = 0;
    static inline std::unique_ptr<ConnectivityMonitor> monitor_;
    static inline QMetaObject::Connection monitorConnection_;
    static inline EventSubscription events_;
    // Cloud ids the server gave to rows (by local id) that the database did not take yet: a row read again
    // for a later pass gets its id back, so it changes that cloud template instead of making another.
    static inline QHash<QString, QString> unrecordedIds_;
    static std::shared_ptr<TemplateBean> queued(const TemplateBean &row);
    // Settles what nextAttempt handed out for this local id, or for every id when it is empty.
    static void settleAttempts(const QString &db_id, bool uploaded);
    static inline QMultiHash<QString, std::shared_ptr<QPromise<bool>>> attempts_;
};
