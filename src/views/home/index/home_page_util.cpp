#include "views/home/index/home_page_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/user_util.h"
#include "async/when_finished.h"
#include "design/design_clock.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/index/home_start_steps.h"
#include "views/main/main_logic.h"

#include <QDir>

namespace {

constexpr int kLastIndexZhCn = 8;
constexpr int kLastIndexOther = 7;

void openLink(const QString &link)
{
    HomeStartSteps::current().openUrl(link);
}

} // namespace

void HomePageUtil::updateUI()
{
    if (refresh)
        refresh();
}

int HomePageUtil::lastIndex()
{
    return LocaleUtil::getLocaleCode() == QLatin1String("zh_CN") ? kLastIndexZhCn : kLastIndexOther;
}

int HomePageUtil::shownIndex() const
{
    return std::min(index, lastIndex());
}

void HomePageUtil::navIndexOnChange(int position)
{
    if (position == index)
        return;
    index = position;
    updateUI();
}

void HomePageUtil::changeTemplate(const TemplateBean &templateBean)
{
    if (templateBean.fun == AppFun::pdf) {
        pdfTemplate = templateBean;
        index = kPdfIndex;
    } else if (templateBean.fun == AppFun::fill) {
        fillTemplate = templateBean;
        index = kFillIndex;
    } else {
        return;
    }
    updateUI();
}

void HomePageUtil::changeCloudIndex()
{
    cloudIndex = kCloudExcelPage;
    index = kCloudIndex;
    updateUI();
}

QFuture<void> HomePageUtil::onCreate()
{
    return showTemplateAddDialog().then(this, [](const std::optional<TemplateBean> &templateBean) {
        if (!templateBean)
            return;
        if (MainLogic *logic = MainLogic::of())
            logic->addTemplateTab(*templateBean);
    });
}

void HomePageUtil::onBottomTap(AppFun fun)
{
    switch (fun) {
    case AppFun::tutorial:
        openTutorial();
        break;
    case AppFun::shortcut_key:
        showShortcutKeyDialog();
        break;
    case AppFun::help_center:
        showHelpDialog();
        break;
    default:
        break;
    }
}

void HomePageUtil::openTutorial()
{
    if (!catalogues_.course_mine.get().link.isEmpty()) {
        openLink(catalogues_.course_mine.get().link);
        return;
    }
    showLoading(catalogues_.loadCourse()).then(this, [](const BNLoadingResult<CourseBean> &course) {
        if (course.hasValue() && !course.value()->link.isEmpty())
            openLink(course.value()->link);
        else
            AppOverlay::toastKey(QStringLiteral("empty_tutorial"));
    });
}

void HomePageUtil::onInit()
{
    const HomeStartSteps &steps = HomeStartSteps::current();
    steps.startUploadQueue();
    firstConfig();
    subscription = bus_.onAll([this](const BusMessage &message) { onEvent(message); });
    if (CacheUtil::isFirstStart())
        steps.clearFirstStart();
    const QString kept = keptDataNotice();
    // The delayed steps belong to this page: a page that went away starts nothing more.
    DesignClock::current().singleShot(kShareDelayMs, this, [] { HomeStartSteps::current().pushSharedDocument(); });
    const bool offerLogin = !UserUtil::isLogin();
    if (offerLogin || !kept.isEmpty())
        DesignClock::current().singleShot(kLoginDelayMs, this, [this, offerLogin, kept] {
            const QFuture<void> signIn = offerLogin ? HomeStartSteps::current().offerLogin() : QtFuture::makeReadyFuture();
            if (kept.isEmpty())
                return;
            // Once the sign-in dialog is closed, however it ended: behind it the notice would go unread.
            whenFinished(signIn, this, [kept](const QFuture<void> &) {
                HomeStartSteps::current().tellKeptData(kept);
                // Only now: a start ended before the notice showed leaves the rebuild to be told by the next.
                CacheDBUtil::rebuildTold();
            });
        });
    steps.loadDeviceInfo();
}

QString HomePageUtil::keptDataNotice()
{
    QStringList kept = CacheUtil::takeKeptAsideFiles();
    QStringList lines;
    if (const std::optional<CacheDBUtil::Rebuild> rebuild = CacheDBUtil::takeRebuild()) {
        kept.removeAll(rebuild->keptAs);
        lines << LocaleTextUtil::text(QStringLiteral("hint_templates_recovered"))
                     .replace(QStringLiteral("%s"), QString::number(rebuild->templates))
              << QDir::toNativeSeparators(rebuild->keptAs);
        if (!rebuild->missing.isEmpty())
            lines << LocaleTextUtil::text(QStringLiteral("hint_templates_not_recovered")) << rebuild->missing;
    }
    if (!kept.isEmpty()) {
        lines << LocaleTextUtil::text(QStringLiteral("hint_saved_data_unreadable"));
        for (const QString &file : std::as_const(kept))
            lines << QDir::toNativeSeparators(file);
    }
    return lines.join(QLatin1Char('\n'));
}

void HomePageUtil::firstConfig()
{
    const HomeStartSteps &steps = HomeStartSteps::current();
    steps.loadConfig();
    steps.loadOnceConfig();
    steps.updateApp();
    if (UserUtil::isLogin()) {
        steps.loadUser();
        steps.loadUnreadNum();
    }
}

void HomePageUtil::onClose()
{
    subscription.cancel();
    HomeStartSteps::current().stopUploadQueue();
}

void HomePageUtil::onEvent(const BusMessage &message)
{
    if (message.is<UserChangeEvent>()) {
        if (UserUtil::isLogin())
            HomeStartSteps::current().loadUnreadNum();
    } else if (message.is<LanguageChangeEvent>()) {
        updateUI();
    } else if (const auto *change = message.as<HomeTabChangeEvent>()) {
        if (const auto *shared = std::get_if<SharedTemplate>(&change->data)) {
            if (*shared)
                changeTemplate(**shared);
        } else {
            changeCloudIndex();
        }
    }
}
