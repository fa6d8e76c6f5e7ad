// The row under every cloud list: the tick-all box with the count of ticked rows and, for lists of two
// pages or more, the numbered page bar.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class BNNumberPagination;
class QLabel;

class CloudBottomMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    // pageIndex and the page-change callback count pages from 0.
    CloudBottomMenu(bool isCheckAll, int checkCount, int totalPage, int pageIndex, std::function<void()> onCheckAll,
                    std::function<void(int)> onPageChange, QWidget *parent = nullptr);

    BNButton *checkAllBox() const { return box_; }
    QLabel *countLabel() const { return count_; }
    // nullptr for a list of fewer than two pages.
    BNNumberPagination *pagination() const { return pages_; }

private:
    BNButton *box_;
    QLabel *count_;
    BNNumberPagination *pages_ = nullptr;
};
