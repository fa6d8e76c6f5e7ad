#include "views/main/app_channel.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_clock.h"
#include "kesql/fkesqlt_manager.h"
#include "views/main/exit_print_watch.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPromise>

#include <memory>

namespace {

struct ExitHooks {
    AppChannel::StopServer stopServer;
    std::function<void()> closeWindow;
    bool closing = false;
    // The run under way and the callers that joined it; a future takes one continuation only, so each
    // joining caller waits on its own promise.
    bool running = false;
    std::vector<std::shared_ptr<QPromise<bool>>> waiting;
    // The labels the user chose not to save in the run under way: they close with the window, and stay open
    // with their changes when the exit is cancelled.
    QList<QPointer<TemplateTabPage>> notSaved;
    // The user chose to exit once the print has ended: the run ends in the close without asking again.
    bool exitConfirmed = false;
    std::unique_ptr<ExitPrintWatch> print;
};

ExitHooks &hooks()
{
    static ExitHooks installed;
    return installed;
}

QFuture<std::optional<QString>> stopServer()
{
    if (hooks().stopServer)
        return hooks().stopServer();
    return FkesqltManager::instance().close();
}

void closeWindow()
{
    if (hooks().closeWindow) {
        hooks().closeWindow();
        return;
    }
    if (MainLogic *logic = MainLogic::of()) {
        if (QWidget *home = logic->state.pages.empty() ? nullptr : logic->state.pages.front().data())
            home->window()->close();
    }
}

ExitPrintWatch &printWatch()
{
    if (!hooks().print)
        hooks().print = ExitPrintWatch::ofPrintJobs();
    return *hooks().print;
}

void finish(bool exit)
{
    hooks().running = false;
    hooks().notSaved.clear();
    hooks().exitConfirmed = false;
    for (const auto &waiter : std::exchange(hooks().waiting, {})) {
        waiter->addResult(exit);
        waiter->finish();
    }
}

// An answer that failed counts as "not unchanged", so the user is asked rather than losing the label.
template <class T>
T answerOr(QFuture<T> future, T fallback)
{
    try {
        return future.resultCount() > 0 ? future.result() : fallback;
    } catch (...) {
        return fallback;
    }
}

void examine();

// The exit's answer while a job prints: wait for its end, or stop it, and then exit; or keep everything.
void askAboutPrint(const QString &question)
{
    BNThreeAlertOptions options;
    options.title = LocaleTextUtil::text(QStringLiteral("generic_tip"));
    // A print that ends while the question is open leaves nothing to wait for or stop: the question goes, and
    // the exit goes on as without a print, still the user's to confirm.
    auto printEnded = std::make_shared<bool>(false);
    // The count read when the question opened would be stale by the time the user answers.
    // The label is the connection's context, so nothing is called once the question has gone.
    options.onMessage = [printEnded](QLabel *shown) {
        printWatch().whenChanged(shown, [shown, printEnded] {
            if (const std::optional<QString> now = printWatch().runningProgress()) {
                shown->setText(*now);
            } else if (!*printEnded) {
                *printEnded = true;
                BNDialogHelper::dismissFrom(shown);
            }
        });
    };
    BNDialogHelper::showMessageAlertThreeDialog(question, LocaleTextUtil::text(QStringLiteral("generic_cancel")),
                                                LocaleTextUtil::text(QStringLiteral("hint_exit_wait_print")),
                                                LocaleTextUtil::text(QStringLiteral("hint_exit_stop_print")), options)
        .then(qApp, [printEnded](const std::optional<BNDialogButtonType> &pressed) {
            if (*printEnded && !pressed) {
                // Labels changed while the print ran are asked about before the exit question.
                examine();
                return;
            }
            if (pressed != BNDialogButtonType::positive && pressed != BNDialogButtonType::positive2) {
                finish(false);
                return;
            }
            hooks().exitConfirmed = true;
            if (pressed == BNDialogButtonType::positive2)
                printWatch().stop();
            // Labels changed while the print ran are asked about before the window closes.
            printWatch().ended().then(qApp, [] { examine(); });
        });
}

void askExit()
{
    if (const std::optional<QString> progress = printWatch().runningProgress()) {
        askAboutPrint(*progress);
        return;
    }
    if (hooks().exitConfirmed) {
        finish(true);
        return;
    }
    BNMessageAlertOptions options;
    options.title = LocaleTextUtil::text(QStringLiteral("generic_tip"));
    options.negativeText = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
    const QString message =
        LocaleTextUtil::text(QStringLiteral("hint_exit_app")).arg(LocaleTextUtil::text(QStringLiteral("app_name")));
    BNDialogHelper::showMessageAlertDialog(message, LocaleTextUtil::text(QStringLiteral("generic_exit")), options)
        .then(qApp, [](const std::optional<BNDialogButtonType> &pressed) {
            finish(pressed == BNDialogButtonType::positive);
        });
}

void askAbout(TemplateTabPage *page)
{
    MainLogic::jumpToTemplateTab(page->templateBean());
    QPointer<TemplateTabPage> asked(page);
    DesignClock::current().singleShot(AppChannel::kSaveTipDelayMs, qApp, [asked] {
        if (!asked) { // closed meanwhile: nothing left to ask about it
            examine();
            return;
        }
        AppChannel::showSaveTip(asked).then(qApp, [](QFuture<bool> dealt) {
            if (answerOr(dealt, false))
                examine();
            else
                finish(false);
        });
    });
}

// Asks the editors one after the other, from `from` on, and stops at the first with unsaved changes.
void findUnsaved(QList<QPointer<TemplateTabPage>> pages, int from)
{
    while (from < pages.size() && !pages[from])
        ++from;
    if (from >= pages.size()) {
        askExit();
        return;
    }
    QPointer<TemplateTabPage> page = pages[from];
    if (hooks().notSaved.contains(page)) {
        findUnsaved(pages, from + 1);
        return;
    }
    page->isOld().then(qApp, [pages, from, page](QFuture<bool> old) {
        if (!answerOr(old, false) && page)
            askAbout(page);
        else
            findUnsaved(pages, from + 1);
    });
}

void examine()
{
    QList<QPointer<TemplateTabPage>> pages;
    for (TemplateTabPage *page : MainLogic::getAllTemplates())
        pages << page;
    findUnsaved(pages, 0);
}

QFuture<void> closeAfterStop()
{
    QFuture<std::optional<QString>> stopped;
    try {
        stopped = stopServer();
    } catch (...) {
        stopped = QtFuture::makeReadyFuture(std::optional<QString>());
    }
    return stopped.then(qApp, [](QFuture<std::optional<QString>> result) {
        answerOr(result, std::optional<QString>()); // a server that fails to stop never keeps the window open
        hooks().closing = true;
        closeWindow();
        hooks().closing = false;
    });
}

} // namespace

QFuture<void> AppChannel::onExitApp()
{
    if (hooks().running) // the run under way closes the window when it may
        return confirmExit().then([](bool) {});
    return confirmExit()
        .then(qApp, [](bool exit) { return exit ? closeAfterStop() : QtFuture::makeReadyFuture(); })
        .unwrap();
}

QFuture<bool> AppChannel::confirmExit()
{
    auto waiter = std::make_shared<QPromise<bool>>();
    waiter->start();
    hooks().waiting.push_back(waiter);
    if (!hooks().running) {
        hooks().running = true;
        examine();
    }
    return waiter->future();
}

QFuture<void> AppChannel::closeApp()
{
    return closeAfterStop();
}

QFuture<bool> AppChannel::showSaveTip(TemplateTabPage *page)
{
    BNThreeAlertOptions options;
    options.title = LocaleTextUtil::text(QStringLiteral("generic_tip"));
    QPointer<TemplateTabPage> asked(page);
    // No tab closes before the exit is confirmed: "Cancel" on a later question keeps every label open.
    return BNDialogHelper::showMessageAlertThreeDialog(LocaleTextUtil::text(QStringLiteral("dialog_template_save")),
                                                       LocaleTextUtil::text(QStringLiteral("generic_cancel")),
                                                       LocaleTextUtil::text(QStringLiteral("generic_save")),
                                                       LocaleTextUtil::text(QStringLiteral("generic_no_save")), options)
        .then(qApp, [asked](const std::optional<BNDialogButtonType> &pressed) -> QFuture<bool> {
            if (pressed != BNDialogButtonType::positive && pressed != BNDialogButtonType::positive2)
                return QtFuture::makeReadyFuture(false);
            if (!asked)
                return QtFuture::makeReadyFuture(true);
            if (pressed == BNDialogButtonType::positive2) {
                hooks().notSaved << asked;
                return QtFuture::makeReadyFuture(true);
            }
            // Whether or not it worked: a label whose save failed is asked about again.
            return asked->onSave().then(qApp, [](QFuture<bool>) { return true; });
        })
        .unwrap();
}

bool AppChannel::isClosing()
{
    return hooks().closing;
}

void AppChannel::setStopServer(StopServer stop)
{
    hooks().stopServer = std::move(stop);
}

void AppChannel::setCloseWindow(std::function<void()> close)
{
    hooks().closeWindow = std::move(close);
}

void AppChannel::setPrintWatch(std::unique_ptr<ExitPrintWatch> watch)
{
    hooks().print = std::move(watch);
}
