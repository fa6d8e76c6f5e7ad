#include "views/cloud/view/cloud_page.h"

#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/template/cloud_template_page.h"
#include "views/cloud/util/cloud_search_util.h"

#include "app/bean/doc_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/user_util.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/scene/scene_nav_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The Excel list, where the editor's data-source menu sends the user.
constexpr int kExcelIndex = 2;

CloudPage::DetailBuilder &detailBuilder()
{
    static CloudPage::DetailBuilder builder;
    return builder;
}

} // namespace

CloudPage::CloudPage(EventBus &bus, std::optional<int> navIndex, QWidget *parent)
    : QWidget(parent), search_(new CloudSearchUtil(bus, this))
{
    search_->onUpdate = guardedCall(this, &CloudPage::rebuild);
    search_->loadConfig();
    if (navIndex)
        search_->navIndex = *navIndex;
    subscription_ = bus.onAll([this](const BusMessage &message) { onEvent(message); });

    SceneNavBarArgs bar = SceneNavBar::searchArgs(search_);
    const QPointer<CloudSearchUtil> search = search_;
    bar.onRefresh = [search] { if (search) search->onRefresh(); };
    bar_ = new SceneNavBar(std::move(bar));
    column_ = SceneNavBar::listPage(this, bar_);
    rebuild();
}

CloudPage::~CloudPage()
{
    search_->close();
    subscription_.cancel();
}

void CloudPage::install(EventBus &bus)
{
    HomePanes::install(AppFun::template_net, [&bus](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
        return shown ? shown : new CloudPage(bus, args.cloudIndex);
    });
    CloudNavBar::installBody(AppFun::template_net,
                             [&bus](const CloudArg &arg) { return new CloudTemplatePage(bus, arg.keyword, arg.isGrid); });
}

void CloudPage::setDetailBuilder(DetailBuilder builder)
{
    detailBuilder() = std::move(builder);
}

SceneEmptyLoginPage *CloudPage::loginPage() const
{
    return login_ && !login_->isHidden() ? login_ : nullptr;
}

void CloudPage::onEvent(const BusMessage &message)
{
    if (message.is<CloudIndexChangeEvent>()) {
        // Its only sender asks for the Excel list, whatever it carries.
        if (search_->navIndex != kExcelIndex) {
            search_->navIndex = kExcelIndex;
            rebuild();
        }
    } else if (const auto *show = message.as<CloudDocDetailShowEvent>()) {
        detailDoc_ = show->data;
        rebuild();
    } else if (message.is<CloudDocDetailCloseEvent>() || message.is<UserChangeEvent>()) {
        detailDoc_.reset();
        rebuild();
    }
}

void CloudPage::rebuild()
{
    bar_->setGrid(search_->isGrid);
    const bool signedIn = UserUtil::isLogin();
    if (signedIn) {
        if (!nav_) {
            const QPointer<CloudSearchUtil> search = search_;
            nav_ = new CloudNavBar(search_->navIndex, search_->searchText, search_->isGrid, [search](int index, AppFun) {
                if (search)
                    search->navIndexOnChange(index);
            });
            column_->addWidget(nav_, 1);
        }
        nav_->setIndex(search_->navIndex, search_->searchText, search_->isGrid);
    } else if (!login_) {
        login_ = new SceneEmptyLoginPage;
        column_->addWidget(login_, 1);
    }
    // The lists stay built while signed out, so they keep listening and reload for the next user.
    if (nav_)
        nav_->setVisible(signedIn);
    if (login_)
        login_->setVisible(!signedIn);

    if (detailDoc_ != detailShown_) {
        if (detail_) {
            BNRetire::later(detail_);
            detail_ = nullptr;
        }
        detailShown_ = detailDoc_;
        if (detailDoc_ && detailBuilder()) {
            detail_ = detailBuilder()(*detailDoc_);
            detail_->setParent(this);
            detail_->setGeometry(rect());
            detail_->show();
            detail_->raise();
        }
    }
}

void CloudPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (detail_)
        detail_->setGeometry(rect());
}
