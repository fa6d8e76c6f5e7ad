// The detail view of a cloud spreadsheet, text file or database connection, laid over the cloud page: the
// chosen sheet's rows in a read-only table and the two ways to print from them.
#pragma once

#include "app/bean/doc_bean.h"

#include <QFuture>
#include <QWidget>

class CloudDocDetailNavBar;
class CloudDocDetailUtil;
class MaterialTableView;
class QVBoxLayout;

class CloudDocDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit CloudDocDetailPage(const DocBean &docBean, QWidget *parent = nullptr);
    ~CloudDocDetailPage() override;

    // Makes the cloud page lay this view over itself for every document it is asked to show.
    static void install();

    CloudDocDetailUtil *util() const { return m_util; }
    CloudDocDetailNavBar *navBar() const { return m_nav; }
    MaterialTableView *tableView() const { return m_table; }
    // The reads made on opening; finished once the first sheet (or the stored one) shows.
    const QFuture<void> &firstRead() const { return m_firstRead; }

private:
    void rebuild();

    CloudDocDetailUtil *m_util;
    QVBoxLayout *m_column;
    CloudDocDetailNavBar *m_nav = nullptr;
    MaterialTableView *m_table = nullptr;
    QFuture<void> m_firstRead;
};
