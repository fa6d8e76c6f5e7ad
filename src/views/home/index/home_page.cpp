#include "views/home/index/home_page.h"

#include "app/utils/app_services.h"
#include "design/design_clock.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/index/home_nav_bar.h"
#include "views/home/index/home_page_util.h"
#include "views/home/index/home_panes.h"
#include "views/home/index/home_start_steps.h"

#include <QHBoxLayout>

HomePage::HomePage(Catalogues &catalogues, EventBus &bus, QWidget *parent)
    : MainHomePage(parent), util_(new HomePageUtil(catalogues, bus, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    navBar_ = new HomeNavBar({}, bus, this);
    row->addWidget(navBar_, 1);
    row->addWidget(HomePanes::buildRightBar());
    refresh();
}

HomePage::~HomePage()
{
    util_->onClose();
    closeBluetooth();
}

void HomePage::install(const AppServices &services)
{
    MainHomePage::setBuilder([&catalogues = services.catalogues, &bus = services.bus] { return new HomePage(catalogues, bus); });
}

void HomePage::showEvent(QShowEvent *event)
{
    MainHomePage::showEvent(event);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void HomePage::firstShow()
{
    util_->refresh = [this] {
        if (isVisible())
            refresh();
    };
    util_->onInit();
    HomeStartSteps::current().checkHosts();
    DesignClock::current().singleShot(HomePageUtil::kPrintersDelayMs, this,
                                      [] { HomeStartSteps::current().loadPrinters(); });
}

void HomePage::refresh()
{
    ++refreshCount_;
    HomeNavBarOptions options;
    options.index = util_->shownIndex();
    options.pdfTemplate = util_->pdfTemplate;
    options.fillTemplate = util_->fillTemplate;
    options.cloudIndex = util_->cloudIndex;
    options.onPaneChanged = [this](int position, AppFun) { util_->navIndexOnChange(position); };
    options.onFooter = [this](AppFun fun) { util_->onBottomTap(fun); };
    options.onCreate = [this] { util_->onCreate(); };
    options.onOpen = [] { showTemplateOpenDialog(); };
    navBar_->setOptions(std::move(options));
}

void HomePage::closeBluetooth()
{
    HomeStartSteps::current().closeBluetooth();
}
