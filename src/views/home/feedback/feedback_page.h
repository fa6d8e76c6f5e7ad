// The home navigation's feedback pane: the form and the user's threads in two tabs.
#pragma once

#include "app/utils/event_bus.h"

#include <QStringList>
#include <QWidget>

class FeedbackRecordPage;
class FeedbackRecordUtil;
class FeedbackSendUtil;
class FeedbackTabBar;
class QStackedWidget;
class SceneTabController;

struct ScreenContext;

class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPage(const ScreenContext &context, QWidget *parent = nullptr);
    ~FeedbackPage() override;

    // Makes the page the feedback function's home pane and its thread menu the registry's.
    static void install(const ScreenContext &context);

    FeedbackSendUtil *sendUtil() const { return sendUtil_; }
    FeedbackRecordUtil *recordUtil() const { return recordUtil_; }
    SceneTabController *tabController() const { return tabs_; }
    FeedbackTabBar *tabBar() const { return tabBar_; }
    FeedbackRecordPage *recordPage() const { return recordPage_; }

private:
    FeedbackSendUtil *sendUtil_;
    FeedbackRecordUtil *recordUtil_;
    QStringList keys_;
    SceneTabController *tabs_ = nullptr;
    FeedbackTabBar *tabBar_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    FeedbackRecordPage *recordPage_ = nullptr;
    EventSubscription userChanges_;
};
