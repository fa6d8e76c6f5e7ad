#include "views/main/main_logic.h"

#include "app/bean/template_bean.h"
#include "app/utils/service_locator.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/app_channel.h"
#include "views/main/main_home_page.h"
#include "views/main/template_tab_page.h"

#include <QDateTime>
#include <QPromise>

#include <memory>

namespace {

// Open times tell apart records that carry nothing else; two openings in one millisecond must not share
// a stamp, so each stamp is later than the one before.
qint64 nextOpenTime()
{
    static qint64 last = 0;
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
    return last;
}

} // namespace

MainHomePage *MainState::home() const
{
    return pages.empty() ? nullptr : qobject_cast<MainHomePage *>(pages.front().data());
}

MainLogic::MainLogic(QObject *parent) : QObject(parent)
{
    state.pages.push_back(MainHomePage::create());
}

MainLogic::~MainLogic()
{
    // Pages the window has not taken over are still ours.
    for (const QPointer<QWidget> &page : state.pages) {
        if (page && !page->parent())
            delete page.data();
    }
}

MainLogic *MainLogic::of()
{
    return ServiceLocator::instance().find<MainLogic>();
}

QList<TemplateTabPage *> MainLogic::getAllTemplates()
{
    QList<TemplateTabPage *> pages;
    if (MainLogic *logic = of()) {
        for (int i = 1; i < int(logic->state.pages.size()); ++i) {
            if (TemplateTabPage *page = logic->templatePage(i))
                pages << page;
        }
    }
    return pages;
}

bool MainLogic::matches(const TemplateBean &asked, const TemplateBean &shown)
{
    if (asked.openTime != 0 && shown.openTime != 0 && asked.openTime == shown.openTime)
        return true;
    if (!asked.db_filePath.isEmpty() && asked.db_filePath == shown.db_filePath)
        return true;
    if (!asked.db_fileBookmark.isEmpty() && asked.db_fileBookmark == shown.db_fileBookmark)
        return true;
    if (!asked.id.isEmpty())
        return asked.id == shown.id;
    if (!asked.db_id.isEmpty())
        return asked.db_id == shown.db_id;
    return &asked == &shown;
}

TemplateTabPage *MainLogic::getTemplateWidget(const TemplateBean &templateBean)
{
    for (TemplateTabPage *page : getAllTemplates()) {
        if (matches(templateBean, page->templateBean()))
            return page;
    }
    return nullptr;
}

bool MainLogic::jumpToTemplateTab(const TemplateBean &templateBean)
{
    MainLogic *logic = of();
    TemplateTabPage *page = getTemplateWidget(templateBean);
    if (!logic || !page)
        return false;
    const auto at = std::find(logic->state.pages.begin(), logic->state.pages.end(), page);
    logic->onTabIndexChange(int(at - logic->state.pages.begin()));
    return true;
}

void MainLogic::openTemplate(TemplateBean &templateBean)
{
    templateBean.openTime = nextOpenTime();
    openTemplateIgnoreOpenTime(templateBean);
}

void MainLogic::openTemplateIgnoreOpenTime(const TemplateBean &templateBean)
{
    if (MainLogic *logic = of())
        logic->openTemplateTab(templateBean);
}

void MainLogic::openTemplateTab(const TemplateBean &templateBean)
{
    if (!jumpToTemplateTab(templateBean))
        addTemplateTab(templateBean);
}

bool MainLogic::closedTemplate(const TemplateBean &templateBean)
{
    MainLogic *logic = of();
    TemplateTabPage *page = getTemplateWidget(templateBean);
    if (!logic || !page)
        return false;
    const auto at = std::find(logic->state.pages.begin(), logic->state.pages.end(), page);
    logic->removePage(int(at - logic->state.pages.begin()));
    return true;
}

void MainLogic::closedAllTemplate()
{
    MainLogic *logic = of();
    if (!logic)
        return;
    while (logic->state.pages.size() > 1) {
        if (QWidget *page = logic->state.pages.back())
            page->deleteLater();
        logic->state.pages.pop_back();
    }
    logic->state.index = 0;
    logic->update();
}

bool MainLogic::jumpToHomeTab()
{
    MainLogic *logic = of();
    if (!logic)
        return false;
    logic->onTabIndexChange(0);
    return true;
}

TemplateTabPage *MainLogic::templatePage(int index) const
{
    if (index <= 0 || index >= int(state.pages.size()))
        return nullptr;
    return qobject_cast<TemplateTabPage *>(state.pages[index].data());
}

void MainLogic::addTemplateTab(const TemplateBean &templateBean, const QVariant &dataSourceBean)
{
    TemplateTabPage *page = TemplateTabPage::create(templateBean, dataSourceBean);
    if (!page)
        return;
    state.pages.push_back(page);
    state.index = int(state.pages.size()) - 1;
    update();
}

void MainLogic::onTabIndexChange(int index)
{
    if (index == state.index)
        return;
    state.index = index;
    update();
}

QFuture<void> MainLogic::onTabNewPressed()
{
    return showTemplateAddDialog().then(this, [this](const std::optional<TemplateBean> &templateBean) {
        if (templateBean)
            addTemplateTab(*templateBean);
    });
}

QFuture<void> MainLogic::onTabClosed(int index)
{
    TemplateTabPage *page = templatePage(index);
    if (!page)
        return QtFuture::makeReadyFuture();
    QPointer<TemplateTabPage> asked(page);
    return page->templateClosed().then(this, [this, asked](bool mayClose) {
        // The tab may have moved while its editor asked; it is removed where it now is.
        const auto at = std::find(state.pages.begin(), state.pages.end(), asked);
        if (mayClose && asked && at != state.pages.end())
            removePage(int(at - state.pages.begin()));
    });
}

QFuture<void> MainLogic::onExitApp()
{
    AppChannel::onExitApp();
    return QtFuture::makeReadyFuture();
}

QFuture<bool> MainLogic::confirmExit()
{
    return AppChannel::isClosing() ? QtFuture::makeReadyFuture(true) : AppChannel::confirmExit();
}

void MainLogic::openTemplate(std::shared_ptr<TemplateBean> bean)
{
    if (bean)
        openTemplate(*bean);
}

void MainLogic::update()
{
    emit updateUI();
}

void MainLogic::removePage(int index)
{
    if (QWidget *page = state.pages[index])
        page->deleteLater();
    state.pages.erase(state.pages.begin() + index);
    state.index = index < int(state.pages.size()) ? index : int(state.pages.size()) - 1;
    update();
}
