// The signed-in user's cloud templates on the cloud page: one page of 20, newest first, searched by the
// cloud search bar, with ticks for deleting several at once.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"
#include "app/utils/template_util.h"
#include "views/template/subview/template_page_list.h"

#include <QFuture>

class CloudTemplateUtil : public TemplatePageList {
    Q_OBJECT
public:
    static constexpr const char *path = TemplateUtil::myselfPath;
    static constexpr const char *removePath = "/api/v1/template/remove";

    // Hears the cloud page's search bar and tells a delete on bus.
    explicit CloudTemplateUtil(EventBus &bus, QObject *parent = nullptr);
    ~CloudTemplateUtil() override;

    bool isCheckAll = false;
    int checkCount = 0;
    bool isSearched = false; // from a new search until its answer
    bool isNetError = false; // the last list request got no answer

    void loadConfig();
    QFuture<bool> loadData() override;
    void onCheckOne(int row);
    void onCheckAll();
    void updateCheckCount();
    void onMore(QWidget *moreButton, int row);
    void onTapScene(const TemplateBean &templateBean);
    QFuture<bool> onDelete();
    // True, after its toast, when a ticked template waits for its upload or is open in a tab.
    bool cannotDeleteSome();
    QFuture<bool> deleteSome();
    void close();

private:
    void pageTaken(LoadOutcome outcome) override;

    EventBus &bus_;
    EventSubscription subscription_;
};
