// The signed-in user's cloud templates on the cloud page: one page of 20, newest first, searched by the
// cloud search bar, with ticks for deleting several at once.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"
#include "app/utils/template_util.h"

#include <QFuture>
#include <QObject>

#include <functional>

class CloudTemplateUtil : public QObject {
    Q_OBJECT
public:
    static constexpr const char *path = TemplateUtil::myselfPath;
    static constexpr const char *removePath = "/api/v1/template/remove";
    static constexpr int pageSize = 20;

    explicit CloudTemplateUtil(QObject *parent = nullptr);
    ~CloudTemplateUtil() override;

    int page = 1; // counted from 1
    int totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    QString keyword;
    QList<TemplateBean> templates;
    bool isCheckAll = false;
    int checkCount = 0;
    bool isSearched = false; // from a new search until its answer
    bool isNetError = false; // the last list request got no answer
    std::function<void()> onUpdate;

    void loadConfig();
    QFuture<bool> loadData();
    QFuture<bool> loadTemplateData();
    QFuture<bool> onRefresh();
    QFuture<bool> onPageChange(int index);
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
    void updateUI();

private:
    EventSubscription m_subscription;
    quint64 m_latestLoad = 0; // an answer to an older request is dropped
};
