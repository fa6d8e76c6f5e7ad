/*
 * Builds the rows that the flags allow and runs the chosen action once the menu has closed. Since
 * the menu is gone by then, the actions are static and work on copies of the document's data, with
 * the bus held by reference. Those that return a future ask the user or call the server, show a
 * toast where the outcome calls for one, and report true only on success; rename, copy and delete
 * then also fire a refresh event for the document type.
 */
#include "views/menus/cloud_doc_more_dialog.h"

#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/pick_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/menu_support.h"

#include <QApplication>
#include <QDebug>
#include <QVBoxLayout>

namespace {

void toast(const char *key)
{
    AppOverlay::toastKey(QString::fromLatin1(key));
}

void refreshed(EventBus &bus, FileDocType type)
{
    bus.fire(CloudDocRefreshEvent{type});
}

// A function-local static exists from its first use and is shared by all menus; it stays empty
// until setOpenAction is called.
CloudDocMoreDialog::OpenAction &openAction()
{
    static CloudDocMoreDialog::OpenAction action;
    return action;
}

} // namespace

CloudDocMoreDialog::CloudDocMoreDialog(const DocBean &doc, FileDocType type, CloudDocMoreFlags flags, EventBus &bus,
                                       QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = menu_support::menuColumn(this, kWidth, kPadding);
    const int inner = kWidth - 2 * kPadding;
    const auto add = [&](const char *key, std::function<void()> action, bool red = false) {
        // The continuation is tied to qApp and not to the menu, because a context object destroyed
        // before its turn would cancel it. The action is copied in, so it does not depend on this
        // constructor's locals.
        auto run = [action] { menu_support::closeFirst(&dismissCloudDocMoreDialog).then(qApp, action); };
        // Each row is as wide as the column inside its padding: 150 - 2 * 8 = 134. A red row gets
        // the wider padding and the delete colour; the others keep the cell's default text colour.
        auto *row = menu_support::menuRow(DesignTranslation::tr(key), inner, red ? kDeletePadding : kPadding, std::move(run),
                                          red ? std::optional(QColor::fromRgba(DialogInfoCell::kDeleteColor))
                                              : std::nullopt);
        rows_ << row;
        column->addWidget(row);
    };
    if (flags.open)
        add("generic_open", [doc, type] { open(doc, type); });
    if (flags.rename)
        add("generic_rename", [doc, type, &bus] { rename(doc, type, bus); });
    if (flags.copy)
        add("generic_copy", [doc, type, &bus] { copy(doc, type, bus); });
    if (flags.download)
        add("generic_download", [doc] { download(doc); });
    add("generic_delete_file", [doc, type, &bus] { remove(doc, type, bus); }, true);
}

void CloudDocMoreDialog::setOpenAction(OpenAction action)
{
    openAction() = std::move(action);
}

void CloudDocMoreDialog::open(const DocBean &doc, FileDocType type)
{
    if (openAction())
        openAction()(doc, type);
    else
        qWarning().noquote() << "cloud document menu: no page opens documents yet;" << doc.name << "not opened";
}

QFuture<bool> CloudDocMoreDialog::rename(const DocBean &doc, FileDocType type, EventBus &bus)
{
    // Copied out now because doc is a reference and the title dialog is answered later.
    const QString id = doc.id;
    // The continuation returns a future of its own, so unwrap flattens the nested result into a
    // single future of bool.
    return FileUtil::showDocTitleDialog(doc.name)
        .then(qApp,
              [id, type, &bus](std::optional<QString> name) {
                  if (!name)
                      return QtFuture::makeReadyFuture(false);
                  return FileUtil::docCloudRename(id, *name).then(qApp, [type, &bus](std::optional<bool> renamed) {
                      // None: the user gave up after a name clash.
                      if (renamed == true) {
                          toast("success_change");
                          refreshed(bus, type);
                      } else if (renamed == false) {
                          toast("failure_change");
                      }
                      // False covers a failed rename and a given-up one alike; only the toast
                      // tells them apart.
                      return renamed.value_or(false);
                  });
              })
        .unwrap();
}

QFuture<bool> CloudDocMoreDialog::copy(const DocBean &doc, FileDocType type, EventBus &bus)
{
    // An outcome that is neither success nor failure gets no toast here and still returns false.
    return FileUtil::docCloudCopy(doc.id, FileUtil::docReplicaName(doc.name))
        .then(qApp, [type, &bus](NetResponseAction action) {
            if (action == NetResponseAction::success) {
                toast("success_copy");
                refreshed(bus, type);
            } else if (action == NetResponseAction::failure) {
                toast("failure_copy");
            }
            return action == NetResponseAction::success;
        });
}

QFuture<bool> CloudDocMoreDialog::download(const DocBean &doc)
{
    const QString link = doc.link;
    // The path is asked for before the download starts, so a cancelled picker ends with false and
    // nothing fetched.
    return PickUtil::saveFilePath(DesignTranslation::tr("dialog_download_as"), doc.extension, doc.name)
        .then(qApp,
              [link](std::optional<QString> path) {
                  if (!path)
                      return QtFuture::makeReadyFuture(false);
                  // Without bytes the download has said so itself.
                  return FileUtil::docCloudDownload(*path, link).then(qApp, [](std::optional<QByteArray> bytes) {
                      if (bytes)
                          toast("success_download");
                      return bytes.has_value();
                  });
              })
        .unwrap();
}

QFuture<bool> CloudDocMoreDialog::remove(const DocBean &doc, FileDocType type, EventBus &bus)
{
    BNMessageAlertOptions options;
    options.title = DesignTranslation::tr("dialog_file_delete");
    options.negativeText = DesignTranslation::tr("generic_cancel");
    options.warning = true;
    const QString id = doc.id;
    // The type goes to the delete call only for an SQL document; the refresh event carries it in
    // both cases.
    const std::optional<FileDocType> kind = doc.isSQL() ? std::optional(type) : std::nullopt;
    return BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_file_delete_tip"), DesignTranslation::tr("generic_delete"), options)
        .then(qApp,
              [id, kind, type, &bus](std::optional<BNDialogButtonType> pressed) {
                  // An empty optional also compares unequal to positive, so only the delete button
                  // leads on to the deletion.
                  if (pressed != BNDialogButtonType::positive)
                      return QtFuture::makeReadyFuture(false);
                  return FileUtil::docCloudDelete({id}, kind).then(qApp, [type, &bus](bool removed) {
                      toast(removed ? "success_delete" : "failure_delete");
                      if (removed)
                          refreshed(bus, type);
                      return removed;
                  });
              })
        .unwrap();
}
