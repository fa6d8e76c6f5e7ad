/*
 * Builds the signed-in user's menu and runs the two ways out of an account, sign-out and deletion,
 * as chains of futures. Both first walk the open template tabs for unsaved changes, then ask for
 * confirmation, close the tabs and end in clearData, which ends the session before it removes
 * local data. The steps continue on the application object, not on the menu, which is dismissed
 * when a run starts by default. The end of the session is announced on the event bus only after
 * clearData has returned true, so the bus has to outlive a running chain.
 */
#include "views/mine/mine_info_dialog.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/data_source_link_store.h"
#include "app/utils/cache/db/upload_holds.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/bn_circle_border.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_network_image.h"
#include "design/design_clock.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"
#include "views/mine/mine_widgets.h"
#include "app/utils/locale_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Continuations given this object run on the thread it lives in, whichever thread finished the
// future before them.
QObject *uiThread()
{
    return QCoreApplication::instance();
}

// An already finished future lets a branch with nothing to wait for return the same type as one
// that waits.
QFuture<bool> ready(bool value)
{
    return QtFuture::makeReadyFuture(value);
}

QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

using Tabs = QList<QPointer<TemplateTabPage>>;

// The first tab, from `from` on, whose label has unsaved changes; each asked in turn.
QFuture<QPointer<TemplateTabPage>> firstUnsaved(Tabs tabs, qsizetype from)
{
    // Tabs destroyed since the list was made read as null and are skipped.
    while (from < tabs.size() && !tabs.at(from))
        ++from;
    // A null pointer as the result means that no tab has unsaved changes.
    if (from >= tabs.size())
        return QtFuture::makeReadyFuture(QPointer<TemplateTabPage>());
    QPointer<TemplateTabPage> tab = tabs.at(from);
    // The answer comes later, so the search goes on by recursion instead of a loop. With three
    // tabs of which only the last has changes, the calls start at 0, 1 and 2, and the third
    // returns the tab at 2. unwrap flattens the nested futures into one.
    return tab->isOld()
        .then(uiThread(), [tabs, from, tab](bool old) {
            return old ? firstUnsaved(tabs, from + 1) : QtFuture::makeReadyFuture(tab);
        })
        .unwrap();
}

// Offers to save each unsaved tab in turn; true when the confirmation may follow, false when abandoned.
QFuture<bool> walkUnsaved(bool dismiss)
{
    // Only the first round may dismiss the menu; the repeats below pass false.
    if (dismiss)
        dismissMineDialog();
    // The tabs are listed anew in each round, because the answer to the last question may have
    // closed one.
    Tabs tabs;
    for (TemplateTabPage *tab : MainLogic::getAllTemplates())
        tabs << tab;
    return firstUnsaved(tabs, 0)
        .then(uiThread(), [](QPointer<TemplateTabPage> tab) -> QFuture<bool> {
            if (!tab)
                return ready(true);
            MainLogic::jumpToTemplateTab(tab->templateBean());
            // The timer's callback cannot hand back a future, so this promise carries the answer
            // out. It is shared because a QPromise cannot be copied and more than one lambda holds
            // it.
            auto promise = std::make_shared<QPromise<bool>>();
            promise->start();
            // The question follows 200 ms after the jump to its tab. Should the tab go away in
            // that time, showSaveTip is given null.
            DesignClock::current().singleShot(MineInfoDialog::kSaveTipDelayMs, uiThread(), [promise, tab] {
                // True starts another round, whose result becomes this round's; false ends the
                // whole walk. With two unsaved tabs that are both saved, the third round finds
                // none and its true passes back through both promises.
                MineInfoDialog::showSaveTip(tab)
                    .then(uiThread(), [](bool goOn) { return goOn ? walkUnsaved(false) : ready(false); })
                    .unwrap()
                    .then(uiThread(), [promise](bool goOn) {
                        // The result has to be added before finish, and without finish the
                        // sign-out waiting on this future would never go on.
                        promise->addResult(goOn);
                        promise->finish();
                    });
            });
            return promise->future();
        })
        .unwrap();
}

void closeTab(TemplateTabPage *tab)
{
    // The page's own record finds the page even when nothing else tells labels apart.
    MainLogic::closedTemplate(tab->templateBean());
}

// Both arguments are text keys, not texts. The answer may hold no button at all, so callers go on
// only when it equals positive.
QFuture<std::optional<BNDialogButtonType>> confirm(const char *message, const char *positive)
{
    BNMessageAlertOptions options;
    options.title = loginText("generic_tip");
    options.negativeText = loginText("generic_cancel");
    options.warning = true;
    return BNDialogHelper::showMessageAlertDialog(loginText(message), loginText(positive), options);
}

void announceSignedOut(EventBus &bus)
{
    bus.fire(UserChangeEvent{});
    showLoginDialog();
}

// Where the sign-in that could not be removed is kept.
QString stillSignedIn()
{
    // The file is named only when there is no credential service and a fallback path exists;
    // otherwise the message is the one about the service.
    const QString file = Credentials::fallbackPath();
    if (!Credentials::serviceAvailable() && !file.isEmpty())
        return loginText("failure_sign_out_file").arg(QDir::toNativeSeparators(file));
    return loginText("failure_sign_out_service");
}

QFuture<void> signOutWith(EventBus &bus, MineInfoDialog::UnsentLabels unsent)
{
    // The tabs go first, so that no page stays open on a label whose row clearData removes.
    MainLogic::closedAllTemplate();
    return MineInfoDialog::clearData(unsent).then(uiThread(), [&bus](bool signedOut) {
        if (signedOut)
            announceSignedOut(bus);
    });
}

// The labels not in the cloud are named before anything goes: kept on this computer, discarded only when
// the user says so, or the user stays signed in.
QFuture<void> askAboutUnsent(EventBus &bus, qsizetype count)
{
    BNThreeAlertOptions options;
    options.title = loginText("generic_tip");
    return BNDialogHelper::showMessageAlertThreeDialog(
               LocaleTextUtil::plural("dialog_sign_out_unsent", count), loginText("generic_stay_signed_in"),
               loginText("generic_keep_on_computer"), loginText("generic_discard_unsent"), options)
        .then(uiThread(), [&bus](std::optional<BNDialogButtonType> pressed) -> QFuture<void> {
            // Any other answer, an empty one included, falls through to the finished future and
            // leaves the session and the labels as they are.
            if (pressed == BNDialogButtonType::positive)
                return signOutWith(bus, MineInfoDialog::UnsentLabels::keep);
            if (pressed == BNDialogButtonType::positive2)
                return signOutWith(bus, MineInfoDialog::UnsentLabels::discard);
            return done();
        })
        .unwrap();
}

} // namespace

MineInfoDialog::MineInfoDialog(SignedInUser &user, EventBus &bus, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mineInfoDialog"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(0);
    // showUser puts the header into the layout, so the layout has to be set on the widget before
    // this call.
    showUser(user.user());
    // With the menu as context the connection ends when the menu is destroyed.
    connect(&user, &SignedInUser::changed, this, [this, &user] { showUser(user.user()); });

    // The handlers capture the bus at most and never the menu, because dismissing the menu is the
    // first thing they do.
    info_ = mineMenuEntry(loginText("mine_info"), QStringLiteral("mine_info.png"), [] { onInfo(); }, this);
    logout_ = mineMenuEntry(loginText("generic_sign_out"), QStringLiteral("mine_login_out.png"), [&bus] { onLogout(bus); }, this);
    logoff_ = mineMenuEntry(loginText("generic_logout"), QStringLiteral("mine_login_off.png"), [&bus] { onLogoff(bus); }, this);
    column->addWidget(info_);
    column->addWidget(new MineInfoLine(this));
    column->addWidget(logout_);
    column->addWidget(logoff_);
}

// Makes a whole new header for each change of the user instead of updating the old labels.
void MineInfoDialog::showUser(const UserBean &user)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 12);
    row->setSpacing(12);
    row->addWidget(mineAvatar(user.profile.avatar, 48, 2, header));
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    auto *nickname = new QLabel(user.profile.nickname, header);
    nickname->setObjectName(QStringLiteral("mineNickname"));
    nickname->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: 600;"));
    auto *id = new QLabel(LocaleUtil::marks().labelled(loginText("mine_TWID"), user.id), header);
    id->setObjectName(QStringLiteral("mineId"));
    id->setStyleSheet(QStringLiteral("font-size: 12pt; color: #8A8D93;"));
    // A long caption and address take a second line rather than losing the address's end.
    id->setWordWrap(true);
    names->addWidget(nickname);
    names->addWidget(id);
    row->addLayout(names, 1);
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The first call comes from the constructor before the entries are added and puts the header
    // at index 0. Later calls exchange it in place, so it stays above the entries.
    if (header_) {
        column->replaceWidget(header_, header);
        delete header_;
    } else {
        column->insertWidget(0, header);
    }
    header_ = header;
}

QFuture<void> MineInfoDialog::onInfo()
{
    dismissMineDialog();
    showMineInfoDialog();
    return done();
}

// No button stops the walk. The negative button closes the tab without saving, and saving closes
// it only after it succeeded; the walk goes on after both.
QFuture<bool> MineInfoDialog::showSaveTip(TemplateTabPage *tab)
{
    // The tab may be destroyed while the question is open, so the continuations hold a weak
    // pointer to it.
    QPointer<TemplateTabPage> page = tab;
    BNMessageAlertOptions options;
    options.title = loginText("generic_tip");
    options.negativeText = loginText("generic_close");
    return BNDialogHelper::showMessageAlertDialog(loginText("dialog_template_save"), loginText("generic_save"), options)
        .then(uiThread(),
              [page](std::optional<BNDialogButtonType> pressed) -> QFuture<bool> {
                  if (!pressed)
                      return ready(false);
                  // With the tab gone there is nothing left to save, and the walk goes on.
                  if (!page)
                      return ready(true);
                  if (*pressed == BNDialogButtonType::negative) {
                      closeTab(page);
                      return ready(true);
                  }
                  return page->onSave().then(uiThread(), [page](bool saved) {
                      // The page can also go away during the save, hence the second check.
                      if (saved && page)
                          closeTab(page);
                      // A failed save keeps its tab, and the next run asks about it again.
                      return true;
                  });
              })
        .unwrap();
}

QFuture<void> MineInfoDialog::onLogout(EventBus &bus, bool dismiss)
{
    return walkUnsaved(dismiss)
        .then(uiThread(),
              [&bus](bool goOn) -> QFuture<void> {
                  if (!goOn)
                      return done();
                  // Counted after the walk, since a save made there can change which labels are
                  // unsent. A list that cannot be read counts as 0 and leads to the plain
                  // confirmation.
                  const bool guest = UserUtil::isGuestLogin();
                  // A guest's labels all stay; nothing to ask about them.
                  const qsizetype unsent = guest ? 0 : LocalTemplates::unsentIds().value_or(QList<qint64>()).size();
                  if (unsent > 0)
                      return askAboutUnsent(bus, unsent);
                  return confirm(guest ? "dialog_sign_out_guest" : "dialog_sign_out", "generic_sign_out")
                      .then(uiThread(),
                            [&bus](std::optional<BNDialogButtonType> pressed) -> QFuture<void> {
                                if (pressed != BNDialogButtonType::positive)
                                    return done();
                                // Labels are kept even here: the 0 may stand for a list that could
                                // not be read, and clearData reads it again.
                                return signOutWith(bus, UnsentLabels::keep);
                            })
                      .unwrap();
              })
        .unwrap();
}

// Follows the same path as the sign-out but does not count unsent labels, because logoff calls
// clearData with its default, discard.
QFuture<void> MineInfoDialog::onLogoff(EventBus &bus, bool dismiss)
{
    return walkUnsaved(dismiss)
        .then(uiThread(),
              [&bus](bool goOn) -> QFuture<void> {
                  if (!goOn)
                      return done();
                  return confirm("dialog_logout", "generic_sure")
                      .then(uiThread(),
                            [&bus](std::optional<BNDialogButtonType> pressed) -> QFuture<void> {
                                if (pressed != BNDialogButtonType::positive)
                                    return done();
                                MainLogic::closedAllTemplate();
                                return showLoading(logoff()).then(uiThread(), [&bus](const BNLoadingResult<bool> &result) {
                                    // The value is optional, so a missing one and false both end
                                    // here; the message and the event need a plain true.
                                    if (result.value() != true)
                                        return;
                                    AppOverlay::toastKey(QStringLiteral("success_logout"));
                                    announceSignedOut(bus);
                                });
                            })
                      .unwrap();
              })
        .unwrap();
}

// The account is deleted on the server first. If that fails, clearData does not run and the result
// is false.
QFuture<bool> MineInfoDialog::logoff()
{
    return UserUtil::logout()
        .then(uiThread(),
              [](bool deleted) {
                  if (!deleted)
                      return ready(false);
                  return clearData();
              })
        .unwrap();
}

// The order matters: what depends on the session is read first, then the session is ended, and
// only then is local data removed. The result tells only whether the session ended, so a failed
// removal does not turn it to false.
QFuture<bool> MineInfoDialog::clearData(UnsentLabels unsent)
{
    // The guest identity decides what stays; signing out does not touch it.
    const bool guest = UserUtil::isGuestLogin();
    // Read before signOut, because the continuation needs the account that was signed in and runs
    // when the session is already over.
    const QString account = UploadHolds::account();
    return UserUtil::signOut().then(uiThread(), [guest, unsent, account](bool signedOut) {
        if (!signedOut) {
            BNMessageAlertOptions options;
            options.title = loginText("generic_tip");
            options.hideNegative = true;
            // The message is not waited for; the caller gets false while it is still open.
            BNDialogHelper::showMessageAlertDialog(stillSignedIn(), loginText("generic_sure"), options);
            return false;
        }
        // For a guest the work ends with the session, and none of the removals below run.
        if (guest)
            return true;
        // Labels that never reached the cloud exist nowhere else: kept, they stay listed here and go up
        // again only for this account, never over another's labels.
        QList<qint64> keep;
        // With discard the list stays empty and the removal spares no unsent label. If marking the
        // labels fails, this is only logged and they are kept all the same.
        if (unsent == UnsentLabels::keep) {
            keep = LocalTemplates::unsentIds().value_or(QList<qint64>());
            if (!UploadHolds::keepFor(keep, account))
                qWarning("the labels kept at the sign-out could not be marked as this account's");
        }
        // The account is gone either way; what stays on this computer is said, and its files are kept with
        // their rows.
        const bool templatesGone = LocalTemplates::removeAll(false, keep).ok();
        const bool recordsGone = LocalTemplates::removeAll(true).ok();
        // The unsent ids are read again after the removal, so rows that a failed removal left
        // behind keep their holds too. If they cannot be read, the earlier list is used: with 7
        // and 9 in keep, the holds of 7 and 9 remain.
        UploadHolds::forgetAllBut(LocalTemplates::unsentIds().value_or(keep));
        // Each is cleared even when one before it could not be.
        const bool fillsGone = CacheUtil::clearTemplateFill();
        const bool variablesGone = CacheUtil::clearVariableTemplate();
        const bool firstUsesGone = CacheUtil::clearFirstUsed();
        const bool materialsGone = CacheUtil::removeUsedMaterialIcon();
        const bool symbolsGone = CacheUtil::removeUsedTemplateSymbols();
        // Their document names and sheets are the account's too; a kept label keeps its own binding (the
        // links of the labels that went were dropped with them).
        const bool linksGone = !keep.isEmpty() || !DataSourceLinkStore::forgetAll();
        // When labels are kept, linksGone is true without a call to forgetAll, so skipping that
        // step does not count as a failure.
        const bool settingsGone = SettingWrite::logged(
            fillsGone && variablesGone && firstUsesGone && materialsGone && symbolsGone && linksGone,
            "the removal of the account's remembered templates and recently used pictures");
        // One message covers the failures of all three groups, and the result stays true because
        // the session is over.
        if (!templatesGone || !recordsGone || !settingsGone)
            AppOverlay::toastKey(QStringLiteral("failure_delete"));
        return true;
    });
}
