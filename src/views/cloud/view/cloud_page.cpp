#include "views/cloud/view/cloud_page.h"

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

CloudPage::CloudPage(std::optional<int> navIndex, QWidget *parent)
    : QWidget(parent), m_search(new CloudSearchUtil(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const QPointer<CloudPage> self(this);
    m_search->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_search->loadConfig();
    if (navIndex)
        m_search->navIndex = *navIndex;
    m_subscription = eventBus().onAll([this](const BusMessage &message) { onEvent(message); });

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    SceneNavBarArgs bar;
    bar.isGrid = m_search->isGrid;
    bar.textFocusNode = &m_search->textFocusNode;
    bar.textController = &m_search->textController;
    bar.showClear = false;
    const QPointer<CloudSearchUtil> search = m_search;
    bar.onRefresh = [search] { if (search) search->onRefresh(); };
    bar.onSwitch = [search](bool grid) { if (search) search->onSwitch(grid); };
    bar.onSearch = [search](const QString &text) { if (search) search->onSearch(text); };
    m_bar = new SceneNavBar(std::move(bar));
    m_column->addWidget(m_bar);
    rebuild();
}

CloudPage::~CloudPage()
{
    m_search->close();
    m_subscription.cancel();
}

void CloudPage::install()
{
    HomePanes::install(AppFun::template_net, [](const HomePaneArgs &args, QWidget *shown) -> QWidget * {
        return shown ? shown : new CloudPage(args.cloudIndex);
    });
    CloudNavBar::installBody(AppFun::template_net,
                             [](const CloudArg &arg) { return new CloudTemplatePage(arg.keyword, arg.isGrid); });
}

void CloudPage::setDetailBuilder(DetailBuilder builder)
{
    detailBuilder() = std::move(builder);
}

SceneEmptyLoginPage *CloudPage::loginPage() const
{
    return m_login && !m_login->isHidden() ? m_login : nullptr;
}

void CloudPage::onEvent(const BusMessage &message)
{
    if (message.is<CloudIndexChangeEvent>()) {
        // Its only sender asks for the Excel list, whatever it carries.
        if (m_search->navIndex != kExcelIndex) {
            m_search->navIndex = kExcelIndex;
            rebuild();
        }
    } else if (const auto *show = message.as<CloudDocDetailShowEvent>()) {
        m_detailDoc = show->data;
        rebuild();
    } else if (message.is<CloudDocDetailCloseEvent>() || message.is<UserChangeEvent>()) {
        m_detailDoc.reset();
        rebuild();
    }
}

void CloudPage::rebuild()
{
    m_bar->setGrid(m_search->isGrid);
    const bool signedIn = UserUtil::isLogin();
    if (signedIn) {
        if (!m_nav) {
            const QPointer<CloudSearchUtil> search = m_search;
            m_nav = new CloudNavBar(m_search->navIndex, m_search->keyword, m_search->isGrid, [search](int index, AppFun) {
                if (search)
                    search->navIndexOnChange(index);
            });
            m_column->addWidget(m_nav, 1);
        }
        m_nav->setIndex(m_search->navIndex, m_search->keyword, m_search->isGrid);
    } else if (!m_login) {
        m_login = new SceneEmptyLoginPage;
        m_column->addWidget(m_login, 1);
    }
    // The lists stay built while signed out, so they keep listening and reload for the next user.
    if (m_nav)
        m_nav->setVisible(signedIn);
    if (m_login)
        m_login->setVisible(!signedIn);

    if (m_detailDoc != m_detailShown) {
        if (m_detail) {
            m_detail->hide();
            m_detail->deleteLater();
            m_detail = nullptr;
        }
        m_detailShown = m_detailDoc;
        if (m_detailDoc && detailBuilder()) {
            m_detail = detailBuilder()(*m_detailDoc);
            m_detail->setParent(this);
            m_detail->setGeometry(rect());
            m_detail->show();
            m_detail->raise();
        }
    }
}

void CloudPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_detail)
        m_detail->setGeometry(rect());
}
