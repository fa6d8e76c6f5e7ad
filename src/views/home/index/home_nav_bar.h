// The home page's navigation pane: create and open buttons over the pane entries and the footer, beside
// the selected pane's page.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/template_bean.h"
#include "views/home/index/home_nav_pane_item.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class BNButton;
class EventBus;
class QStackedWidget;
class QVBoxLayout;

struct HomeNavBarOptions {
    int index = 0; // already capped at the layout's last entry
    std::optional<TemplateBean> pdfTemplate;
    std::optional<TemplateBean> fillTemplate;
    std::optional<int> cloudIndex;
    std::function<void(int position, AppFun fun)> onPaneChanged;
    std::function<void(AppFun fun)> onFooter;
    std::function<void()> onCreate;
    std::function<void()> onOpen;
};

class HomeNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaneWidth = 240;
    static constexpr int kHeaderHeight = 120;
    static constexpr int kButtonHeight = 40;
    static constexpr int kCornerRadius = 8;

    // The feedback entry's badge follows the unread changes told on bus.
    HomeNavBar(HomeNavBarOptions options, EventBus &bus, QWidget *parent = nullptr);

    void setOptions(HomeNavBarOptions options);

    // The selectable entries of the layout in force: nine for zh_CN, eight otherwise.
    static QList<HomeNavPaneItem> items();

    QWidget *header() const { return header_; }
    BNButton *createButton() const { return createButton_; }
    BNButton *openButton() const { return openButton_; }
    // The entry rows in position order.
    const QList<QWidget *> &entries() const { return entries_; }
    QWidget *currentPane() const;
    int shownIndex() const { return options_.index; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildEntries();
    void showPane();
    static QWidget *separator();

    HomeNavBarOptions options_;
    EventBus &bus_;
    QWidget *header_;
    BNButton *createButton_;
    BNButton *openButton_;
    QVBoxLayout *entryLayout_;
    QList<QWidget *> entries_;
    QList<QWidget *> decorations_;
    QStackedWidget *panes_;
    std::map<AppFun, QPointer<QWidget>> paneByFun_;
};
