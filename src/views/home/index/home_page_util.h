// The home page's controller: the selected pane, what the PDF, fill and cloud panes are handed, the
// first-show work and the event subscription.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

class Catalogues;

class HomePageUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int kPdfIndex = 3;
    static constexpr int kFillIndex = 4;
    static constexpr int kCloudIndex = 1;
    static constexpr int kCloudExcelPage = 2;
    static constexpr int kShareDelayMs = 500;
    static constexpr int kLoginDelayMs = 300;
    static constexpr int kPrintersDelayMs = 1000;

    // The tutorial link comes from `catalogues`.
    HomePageUtil(Catalogues &catalogues, EventBus &bus, QObject *parent = nullptr)
        : QObject(parent), catalogues_(catalogues), bus_(bus)
    {
    }

    int index = 0;
    std::optional<TemplateBean> pdfTemplate;
    std::optional<TemplateBean> fillTemplate;
    std::optional<int> cloudIndex;
    EventSubscription subscription;
    // Redraws the page while it is shown; set by the page.
    std::function<void()> refresh;

    void updateUI();
    void navIndexOnChange(int position);
    void changeTemplate(const TemplateBean &templateBean);
    void changeCloudIndex();
    QFuture<void> onCreate();
    void onBottomTap(AppFun fun);
    void onInit();
    // What this start found damaged and kept (how many templates a rebuild recovered, where the damaged
    // files lie), once; empty when nothing was.
    static QString keptDataNotice();
    void firstConfig();
    void onClose();

    // The position the pane shows: the stored one capped at the last entry of the locale's layout.
    int shownIndex() const;
    static int lastIndex();

private:
    void onEvent(const BusMessage &message);
    void openTutorial();

    Catalogues &catalogues_;
    EventBus &bus_;
};
