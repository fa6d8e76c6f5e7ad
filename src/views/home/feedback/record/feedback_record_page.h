// The feedback pane's threads tab: the user's threads, a page at a time, or why there are none.
#pragma once

#include <QWidget>

class FeedbackRecordUtil;
class FeedbackRecordCell;
class BNNumberPagination;

class FeedbackRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackRecordPage(FeedbackRecordUtil *util, QWidget *parent = nullptr);

    void rebuild();

    QList<FeedbackRecordCell *> cells() const;
    // None while the list fits on one page.
    BNNumberPagination *pageBar() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildList();

    FeedbackRecordUtil *util_;
    QWidget *content_ = nullptr;
};
