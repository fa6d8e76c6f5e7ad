// The detail view of a cloud spreadsheet, text file or database connection, laid over the cloud page: the
// chosen sheet's rows in a read-only table and the two ways to print from them.
#pragma once

#include "app/bean/doc_bean.h"

#include <QFuture>
#include <QWidget>

class CloudDocDetailNavBar;
class CloudDocDetailUtil;
class EventBus;
class MaterialTableView;
class QVBoxLayout;

class CloudDocDetailPage : public QWidget {
    Q_OBJECT
public:
    // The back button asks the cloud page on bus to close the view.
    CloudDocDetailPage(EventBus &bus, const DocBean &docBean, QWidget *parent = nullptr);
    ~CloudDocDetailPage() override;

    // Makes the cloud page lay this view over itself for every document it is asked to show.
    static void install(EventBus &bus);

    CloudDocDetailUtil *util() const { return util_; }
    CloudDocDetailNavBar *navBar() const { return nav_; }
    MaterialTableView *tableView() const { return table_; }
    // The reads made on opening; finished once the first sheet (or the stored one) shows.
    const QFuture<void> &firstRead() const { return firstRead_; }

private:
    void rebuild();

    EventBus &bus_;
    CloudDocDetailUtil *util_;
    QVBoxLayout *column_;
    CloudDocDetailNavBar *nav_ = nullptr;
    MaterialTableView *table_ = nullptr;
    QFuture<void> firstRead_;
};
