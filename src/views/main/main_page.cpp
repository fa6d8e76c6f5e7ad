#include "views/main/main_page.h"

#include "app/bean/template_bean.h"
#include "app/utils/app_services.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "app/window_app.h"
#include "vevuzevido/views/widgets/custom_tab_view.h"
#include "views/dialog/dialog_pages.h"
#include "views/main/app_images.h"
#include "views/main/main_home_page.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"
#include "views/main/title_bar_buttons.h"
#include "views/main/title_bar_maximize_restore_button.h"
#include "views/main/title_bar_move_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>

MainPage::MainPage(const AppServices &services, QWidget *parent)
    : QWidget(parent), locator_(services.locator), bus_(services.bus), logic_(new MainLogic(this))
{
    locator_.put<MainLogic>(logic_);
    locator_.put<AppExitProcedure>(logic_);
    locator_.put<TemplateOpener>(logic_);
    dialogPages().jumpToHomeTab = [] { MainLogic::jumpToHomeTab(); };

    moveStrip_ = new TitleBarMoveButton(this);
    windowButtons_ = buildWindowButtons();
    CustomTabViewOptions options;
    options.footer = windowButtons_;
    tabView_ = new CustomTabView(std::move(options), this);
    tabView_->raise();
    connect(logic_, &MainLogic::updateUI, this, &MainPage::rebuild);
    rebuild();
}

MainPage::~MainPage()
{
    if (locator_.find<MainLogic>() == logic_)
        locator_.remove<MainLogic>();
    if (locator_.find<AppExitProcedure>() == logic_)
        locator_.remove<AppExitProcedure>();
    if (locator_.find<TemplateOpener>() == logic_)
        locator_.remove<TemplateOpener>();
}

void MainPage::installPage(const AppServices &services)
{
    WindowApp::setHomeBuilder([services](QWidget *parent) { return new MainPage(services, parent); });
}

QWidget *MainPage::buildWindowButtons()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBarMenuButton(row));
    layout->addWidget(new TitleBarMinimizeButton(row));
    maximizeRestore_ = new TitleBarMaximizeRestoreButton(bus_, row);
    layout->addWidget(maximizeRestore_);
    layout->addWidget(new TitleBarCloseButton([this] { logic_->onExitApp(); }, row));
    row->setFixedSize(4 * TitleBarButton::kSide, TitleBarButton::kSide);
    return row;
}

void MainPage::rebuild()
{
    const MainState &state = logic_->state;
    CustomTabViewOptions options;
    options.currentIndex = state.index;
    options.onChanged = [this](int index) { logic_->onTabIndexChange(index); };
    options.onNewPressed = [this] { logic_->onTabNewPressed(); };
    options.footer = windowButtons_;
    options.hoverColor = QColor::fromRgba(kTitleBarHover);
    for (int i = 0; i < int(state.pages.size()); ++i) {
        FluentTab tab;
        tab.body = state.pages[i];
        if (i == 0) {
            tab.text = LocaleTextUtil::text(QStringLiteral("app_name"));
            tab.icon = AppImages::pixmap(QStringLiteral("app_logo.png"), kIconSide);
            if (state.index == 0 && state.home())
                state.home()->refresh();
        } else if (TemplateTabPage *page = logic_->templatePage(i)) {
            tab.text = page->templateBean().title;
            tab.icon = AppImages::pixmap(QStringLiteral("main_tab_template.png"), kIconSide);
            tab.closeIcon = AppImages::pixmap(QStringLiteral("main_tab_close.png"), kCloseIconSide);
            tab.selectedColor = Qt::white;
            tab.onClosed = [this, i] { logic_->onTabClosed(i); };
        }
        options.tabs.push_back(std::move(tab));
    }
    tabView_->setOptions(std::move(options));
}

void MainPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    moveStrip_->setGeometry(0, 0, width(), kMoveStripHeight);
    tabView_->setGeometry(rect());
}

// The root view tells its home of a new language; the home tab's name is read again.
void MainPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

// Presses that the tab header leaves unhandled on its empty parts reach the move strip behind it.
void MainPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < kMoveStripHeight) {
        moveStrip_->startMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MainPage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < kMoveStripHeight) {
        moveStrip_->maximize();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
