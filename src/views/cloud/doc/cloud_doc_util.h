// One cloud document list: the signed-in user's documents of one kind, 30 to a page, newest first,
// searched by its search bar, with ticks for deleting several at once. The same controller, without ticks,
// serves the open-document dialog, where a click picks a document instead of opening it.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"
#include "app/utils/event_bus.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QUrlQuery>

#include <functional>

class CloudDocUtil : public QObject {
    Q_OBJECT
public:
    static constexpr const char *path = "/api/v1/document/query";
    static constexpr int pageSize = 30;

    struct Options {
        bool showCheck = true; // false hides every tick box
        bool fromOpen = false; // the list of the open-document dialog
    };
    // The list hears its search bar and tells its changes on bus.
    explicit CloudDocUtil(EventBus &bus, QObject *parent = nullptr);
    CloudDocUtil(EventBus &bus, Options options, QObject *parent = nullptr);
    ~CloudDocUtil() override;

    const bool showCheck;
    const bool fromOpen;

    AppFun fun = AppFun::other;
    FileDocType docType = FileDocType::other;
    QStringList extensions; // file kinds: every extension of the kind, sent as the filter
    bool isData = false;
    bool isDatabase = false;
    bool isUpload = false;
    bool isAdd = false;
    int page = 1; // counted from 1
    int totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    QString keyword;
    QList<DocBean> documents;
    bool isCheckAll = false;
    int checkCount = 0;
    bool isSearched = false; // from a new search until its answer
    std::function<void()> onUpdate;

    // The kind, filter, flags and top bar buttons of the list's function.
    void convertDocType();
    void loadConfig();
    QFuture<bool> loadData();
    QFuture<bool> loadTemplateData();
    QFuture<bool> onRefresh();
    QFuture<bool> onPageChange(int index);
    // The query of the list request for the page shown.
    QUrlQuery query() const;
    void onCheckOne(int row);
    void onCheckAll();
    void updateCheckCount();
    // A click on a document: the dialog's result in the open-document dialog, else the document opened.
    void onTapScene(QWidget *context, const DocBean &doc);
    void onMore(QWidget *moreButton, int row);
    QFuture<bool> onUpload();
    QFuture<bool> onAdd(QWidget *context);
    QFuture<bool> onDelete();
    QFuture<bool> deleteSome();
    void onClose();
    void updateUI();

private:
    // A change of the list's documents: the page shown is reloaded, and the list steps back a page only when
    // that page came back empty.
    QFuture<bool> reloadPage();

    EventBus &bus_;
    EventSubscription subscription_;
    quint64 latestLoad_ = 0; // an answer to an older request is dropped
};
