/*
 * Runs the actions of a template's menu, first refusing or asking, then working behind a loading
 * overlay and reporting with a toast. The dialog builds its rows from the flags; a click closes
 * the menu and then calls the shared TemplateMoreUtil, which the row's handler keeps alive. Rename
 * and delete look the template up in the local database: a found row is changed locally first and
 * in the cloud second, while a template without a row exists for them only in the cloud. Lists
 * learn of changes through events on the bus, which must outlive any pending request.
 */
#include "views/menus/template_more_dialog.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/launch_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/save_util.h"
#include "app/utils/share_util.h"
#include "app/utils/template_util.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/menu_support.h"

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr const char *kUpdateDescribePath = "/api/v1/template/update-describe";
constexpr const char *kRemovePath = "/api/v1/template/remove";
constexpr const char *kTemplateSuffix = ".tqz";

void toast(const char *key)
{
    AppOverlay::toastKey(QString::fromLatin1(key));
}

QFuture<bool> ready(bool value)
{
    return QtFuture::makeReadyFuture(value);
}

// A loading result that carries no value counts as a failure.
bool done(const BNLoadingResult<bool> &result)
{
    return result.value().value_or(false);
}

// Events carry a shared constant copy, so listeners can keep it without seeing later changes to
// the caller's bean.
SharedTemplate shared(const TemplateBean &bean)
{
    return std::make_shared<const TemplateBean>(bean);
}

// Posts to the template API; true only for an answer whose err is 0.
QFuture<bool> postTemplate(const char *path, const nlohmann::ordered_json &body, bool showErrorToast)
{
    NetClient::Options options;
    options.showErrorToast = showErrorToast;
    // A missing answer and an answer that reports failure both become false, so callers need to
    // test one value only.
    return netClient()
        .post<NetResponse>(QString::fromLatin1(path), body, {}, options)
        .then(qApp, [](std::optional<NetResponse> answer) { return answer && !answer->failure(); });
}

// Runs `operation` behind the loading overlay and shows the toast of its outcome.
QFuture<bool> behindLoading(QFuture<bool> operation, const char *success, const char *failure,
                            const std::optional<QString> &content = {})
{
    // A null success or failure key means no toast for that outcome. The bool is passed on in
    // either case, so callers can still tell how it ended.
    return showLoading(std::move(operation), content).then(qApp, [success, failure](BNLoadingResult<bool> result) {
        const bool ok = done(result);
        if (ok && success)
            toast(success);
        else if (!ok && failure)
            toast(failure);
        return ok;
    });
}

} // namespace

TemplateMoreUtil::TemplateMoreUtil(const TemplateBean &templateBean, TemplateMoreFlags flags, EventBus &bus)
    : bean_(templateBean), flags_(flags), bus_(bus)
{
}

void TemplateMoreUtil::onOpen()
{
    // When the menu was opened from the open dialog, that dialog is closed before the template is
    // opened.
    if (flags_.fromOpen)
        dismissTemplateOpenDialog();
    MainLogic::openTemplate(bean_);
}

void TemplateMoreUtil::onOpenPath()
{
    LaunchUtil::openFilePath(bean_.db_filePath);
}

bool TemplateMoreUtil::checkOpen()
{
    if (!MainLogic::getTemplateWidget(bean_))
        return true;
    toast("hint_template_open_close");
    return false;
}

bool TemplateMoreUtil::checkSavingNet()
{
    if (TemplateUtil::canUpdate(bean_))
        return true;
    toast("hint_template_net_saving");
    return false;
}

QFuture<bool> TemplateMoreUtil::onRename()
{
    // The checks stop at the first refusal, so the user sees one toast even when both would apply.
    // A refusal gives a finished future holding false.
    if (!checkOpen() || !checkSavingNet())
        return ready(false);
    // The steps below run after this call has returned, so they work on a shared copy of this
    // object. As a result updateTitle() sets the new title on that copy and leaves the bean of the
    // object the menu holds as it was.
    auto self = std::make_shared<TemplateMoreUtil>(*this);
    return showTemplateTitleDialog(CacheHelper::fileDirname(bean_.db_filePath), bean_.title)
        .then(qApp,
              [self](std::optional<QString> title) {
                  // No title means the dialog ended without one; nothing is changed and no toast
                  // appears.
                  if (!title)
                      return ready(false);
                  // The pause of 100 ms separates the closing title dialog from the loading
                  // overlay. Each step returns a future of its own, so unwrap() is needed at both
                  // levels to give the caller a plain QFuture<bool>.
                  return menu_support::pause(kAfterDialogMs)
                      .then(qApp, [self, title = *title] {
                          // No failure key is given here: for a template known only to the cloud,
                          // the request in updateTitle() is sent with its own error toast switched
                          // on.
                          return behindLoading(self->updateTitle(title), "success_change", nullptr);
                      })
                      .unwrap();
              })
        .unwrap();
}

// Takes one of two paths. Without a local row the cloud must accept the title before anything else
// changes, and its refusal is the result. With a local row the file and row are renamed first, and
// from then on the result is true whatever the cloud answers.
QFuture<bool> TemplateMoreUtil::updateTitle(const QString &title)
{
    std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(bean_.db_id, bean_.id);
    if (!row) {
        TemplateBean cloud = bean_;
        // The continuation captures the bus object itself and a copy of the bean, not this, so it
        // does not depend on this object still existing when the answer arrives.
        return postTemplate(kUpdateDescribePath, {{"id", cloud.id.toStdString()}, {"title", title.toStdString()}}, true)
            .then(qApp, [cloud, title, &bus = bus_](bool changed) mutable {
                if (!changed)
                    return false;
                cloud.title = title;
                bus.fire(TemplateNetRefreshEvent{shared(cloud)});
                SaveUtil::updateRelativeTemplate(cloud);
                return true;
            });
    }
    // A negative number reports a failed rename; returning here keeps the lists and related data
    // from hearing of a title that was not stored.
    if (LocalTemplates::rename(row->db_id, row->db_filePath, 0, title) < 0)
        return ready(false);
    bean_.title = title;
    // The rename moved the file: listeners get the row as it now stands.
    TemplateBean renamed = CacheDBUtil::queryOneTemplate(row->db_id, row->id).value_or(*row);
    // The first local event goes out with state 0. If the cloud then accepts the title, the state
    // becomes 2, which is also written to the row, and a second local event replaces the first
    // one's data.
    renamed.db_saveNet = 0;
    renamed.title = title;
    bus_.fire(TemplateLocalRefreshEvent{shared(renamed)});
    SaveUtil::updateRelativeTemplate(renamed);
    // Without a login, or for a template that has no cloud id, there is no record to update and
    // the local rename is the whole job.
    if (!UserUtil::isLogin() || renamed.id.isEmpty())
        return ready(true);
    // The error toast is off because the rename has already succeeded locally; a failed request
    // must not look like a failed rename.
    return postTemplate(kUpdateDescribePath, {{"id", renamed.id.toStdString()}, {"title", title.toStdString()}}, false)
        .then(qApp, [renamed, &bus = bus_](bool changed) mutable {
            if (changed) {
                renamed.db_saveNet = 2;
                // A row that keeps its old state is uploaded again by the queue, which does no harm.
                if (LocalTemplates::updateSaveNet(renamed.db_id, 2) < 0)
                    qWarning() << "template" << renamed.db_id << "could not be marked as uploaded";
                bus.fire(TemplateNetRefreshEvent{shared(renamed)});
                bus.fire(TemplateLocalRefreshEvent{shared(renamed)});
            }
            // The local rename stands; the upload queue brings the cloud up to date later.
            return true;
        });
}

// A template marked as local is copied to a file the user picks; any other one is copied through
// TemplateUtil::copyAsNet() without asking for a path.
QFuture<bool> TemplateMoreUtil::onCopy()
{
    if (bean_.db_local == 1) {
        // The suffix goes into the proposed file name: a title "Box" is offered as "Box-" plus the
        // translated word. The bean to be copied is made from bean_ and does not receive this name
        // here.
        const QString proposed = bean_.title + QLatin1Char('-') + DesignTranslation::tr("generic_replica");
        TemplateBean copy = bean_.copyNew();
        return PickUtil::saveFilePath(DesignTranslation::tr("dialog_save_to"), QString::fromLatin1(kTemplateSuffix),
                                      ShareUtil::db_template_fileName(proposed))
            .then(qApp,
                  [copy](std::optional<QString> path) {
                      // Leaving the file picker without a path ends the copy quietly, with false
                      // and no toast.
                      if (!path)
                          return ready(false);
                      return behindLoading(ready(TemplateUtil::copyAsLocal(copy, *path)), "success_copy",
                                           "failure_copy");
                  })
            .unwrap();
    }
    return showLoading(TemplateUtil::copyAsNet(bean_)).then(qApp, [](BNLoadingResult<NetResponseAction> result) {
        // An overlay result without a value is treated as a failure, so the user is told of it
        // below.
        const NetResponseAction action = result.value().value_or(NetResponseAction::failure);
        // "other": the quota message was shown already.
        if (action == NetResponseAction::success)
            toast("success_copy");
        else if (action == NetResponseAction::failure)
            toast("failure_copy");
        return action == NetResponseAction::success;
    });
}

// The bean is duplicated before the picker opens and travels by value through the later steps, so
// this object is not needed once the call has returned.
QFuture<bool> TemplateMoreUtil::onDownload()
{
    TemplateBean copy = bean_.copyNew();
    return PickUtil::saveFilePath(DesignTranslation::tr("dialog_download_as"), QString::fromLatin1(kTemplateSuffix),
                                  ShareUtil::db_template_fileName(bean_.title))
        .then(qApp,
              [copy](std::optional<QString> path) {
                  if (!path)
                      return ready(false);
                  return behindLoading(TemplateUtil::download(copy, *path), "success_download", "failure_download",
                                       DesignTranslation::tr("generic_downloading"));
              })
        .unwrap();
}

QFuture<bool> TemplateMoreUtil::onDelete()
{
    // The same refusals as for a rename come before the question, so the user is not asked to
    // confirm a delete that cannot go ahead.
    if (!checkOpen() || !checkSavingNet())
        return ready(false);
    BNMessageAlertOptions options;
    options.title = DesignTranslation::tr("template_delete");
    options.negativeText = DesignTranslation::tr("generic_cancel");
    options.warning = true;
    auto self = std::make_shared<TemplateMoreUtil>(*this);
    return BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_delete_template"), DesignTranslation::tr("generic_delete"), options)
        .then(qApp,
              [self](std::optional<BNDialogButtonType> pressed) {
                  // Closing the alert without pressing a button gives an empty value, which also
                  // differs from positive, so nothing is deleted without a clear yes.
                  if (pressed != BNDialogButtonType::positive)
                      return ready(false);
                  return menu_support::pause(kAfterDialogMs)
                      .then(qApp, [self] { return behindLoading(self->deleteData(), "success_delete", nullptr); })
                      .unwrap();
              })
        .unwrap();
}

// Mirrors updateTitle(): without a local row the cloud's answer decides, and with one the local
// delete decides. Related data is removed and events are fired only after the deciding step has
// succeeded.
QFuture<bool> TemplateMoreUtil::deleteData()
{
    std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(bean_.db_id, bean_.id);
    if (!row) {
        TemplateBean cloud = bean_;
        return postTemplate(kRemovePath, {{"id", cloud.id.toStdString()}}, true).then(qApp, [cloud, &bus = bus_](bool removed) {
            if (!removed)
                return false;
            SaveUtil::removeRelativeTemplate(cloud);
            bus.fire(TemplateNetDeleteEvent{shared(cloud)});
            return true;
        });
    }
    // A file or row that could not be deleted is not reported as deleted.
    if (!LocalTemplates::remove(row->db_id, row->db_filePath, row->db_fileBookmark, row->id))
        return ready(false);
    SaveUtil::removeRelativeTemplate(*row);
    // One copy is made here and shared by the local event and the later cloud event, since the
    // database row is already gone by then.
    const SharedTemplate removed = shared(*row);
    bus_.fire(TemplateLocalDeleteEvent{removed});
    if (!UserUtil::isLogin() || row->id.isEmpty())
        return ready(true);
    // The cloud event is fired only if the cloud confirms. The result stays true otherwise,
    // because the local file and row have been removed, and the request shows no error toast of
    // its own.
    return postTemplate(kRemovePath, {{"id", row->id.toStdString()}}, false).then(qApp, [removed, &bus = bus_](bool gone) {
        if (gone)
            bus.fire(TemplateNetDeleteEvent{removed});
        return true;
    });
}

TemplateMoreDialog::TemplateMoreDialog(const TemplateBean &templateBean, TemplateMoreFlags flags, EventBus &bus,
                                       QWidget *parent)
    : QWidget(parent), util_(std::make_shared<TemplateMoreUtil>(templateBean, flags, bus))
{
    // These titles are used for measuring only. They must follow the same flags as the add() calls
    // below, or a row could be wider than the menu allows for.
    QStringList titles{DesignTranslation::tr("generic_open"), DesignTranslation::tr("generic_rename")};
    if (flags.showCopy)
        titles << DesignTranslation::tr("generic_copy");
    if (flags.showOpenFilePath)
        titles << DesignTranslation::tr("template_open_file_path");
    if (flags.showDownload)
        titles << DesignTranslation::tr("generic_download");
    // As wide as the longest title needs, and the red last row's wider padding.
    const int inner = std::max(menu_support::rowsWidth(kWidth - 2 * kPadding, titles, kPadding),
                               menu_support::rowsWidth(0, {DesignTranslation::tr("generic_delete_file")}, kDeletePadding));
    QVBoxLayout *column = menu_support::menuColumn(this, inner + 2 * kPadding, kPadding);
    // The handlers capture this shared pointer rather than the dialog, because the dialog is being
    // closed when the action starts.
    const std::shared_ptr<TemplateMoreUtil> util = util_;
    // Every entry closes the menu first; the action runs on its own copy of the template.
    const auto add = [&](const char *key, std::function<void(TemplateMoreUtil &)> action, bool red = false) {
        auto run = [util, action] {
            menu_support::closeFirst(&dismissTemplateMoreDialog).then(qApp, [util, action] { action(*util); });
        };
        auto *row = menu_support::menuRow(DesignTranslation::tr(key), inner, red ? kDeletePadding : kPadding, std::move(run),
                                          red ? std::optional(QColor::fromRgba(DialogInfoCell::kDeleteColor))
                                              : std::nullopt);
        rows_ << row;
        column->addWidget(row);
    };
    add("generic_open", &TemplateMoreUtil::onOpen);
    // The returned future is dropped here; the steps chained inside the action carry on without
    // it.
    add("generic_rename", [](TemplateMoreUtil &u) { u.onRename(); });
    if (flags.showCopy)
        add("generic_copy", [](TemplateMoreUtil &u) { u.onCopy(); });
    if (flags.showOpenFilePath)
        add("template_open_file_path", &TemplateMoreUtil::onOpenPath);
    if (flags.showDownload)
        add("generic_download", [](TemplateMoreUtil &u) { u.onDownload(); });
    add("generic_delete_file", [](TemplateMoreUtil &u) { u.onDelete(); }, true);
}
