// The select-all bar over a list with multi-select: the select-all box, the count of checked items and,
// while any is checked, the delete button.
#pragma once

#include "app/bean/template_bean.h"

#include <QFuture>
#include <QWidget>

#include <algorithm>
#include <functional>

class BNButton;
class QLabel;

class SceneCheckBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr QRgb kDeleteRed = 0xFFFF5252;

    SceneCheckBar(bool isCheckAll, int checkCount, std::function<void()> onCheckAll, std::function<void()> onDelete,
                  QWidget *parent = nullptr);

    // The select-all box's picture: full, partial ("some") or empty.
    static QString boxPicture(bool isCheckAll, int checkCount);
    // The select-all box of a bar `height` high: its picture, with the hover picture while nothing is ticked.
    static BNButton *makeCheckAllBox(bool isCheckAll, int checkCount, std::function<void()> onCheckAll, int height);
    // "<hint_check_0> <count> <hint_check_1>", broken before the count in Russian.
    static QString countText(int checkCount);

    BNButton *checkAllBox() const { return box_; }
    QLabel *countLabel() const { return count_; }
    // The delete button, or nullptr while nothing is checked.
    BNButton *deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNButton *box_;
    QLabel *count_;
    BNButton *delete_ = nullptr;
};

// Ticking in a list under the bar, for any list whose items carry `listSelected`, keeping the bar's
// all-flag and count in step with the items.
namespace scene_check {

template <class List>
void countChecked(const List &items, bool &isCheckAll, int &checkCount)
{
    checkCount = int(std::count_if(items.cbegin(), items.cend(), [](const auto &item) { return item.listSelected; }));
    isCheckAll = !items.isEmpty() && checkCount == items.size();
}

// Flips the row's tick; false for a row outside the list.
template <class List>
bool checkOne(List &items, int row, bool &isCheckAll, int &checkCount)
{
    if (row < 0 || row >= items.size())
        return false;
    items[row].listSelected = !items[row].listSelected;
    countChecked(items, isCheckAll, checkCount);
    return true;
}

void toastNothingToCheck();

// The kit's alert with a red delete button, titled and worded by the given language keys; true when the
// user chose to delete.
QFuture<bool> confirmDelete(const QString &titleKey, const QString &messageKey);

// True, after its toast, when a ticked template waits for its upload or is open in a tab: those are never
// deleted.
bool refuseDeletingTicked(QList<TemplateBean> &templates);

// Ticks every item, or clears them all when all were ticked; an empty list is told with a toast and
// answers false.
template <class List>
bool checkAll(List &items, bool &isCheckAll, int &checkCount)
{
    if (items.isEmpty()) {
        toastNothingToCheck();
        return false;
    }
    isCheckAll = !isCheckAll;
    for (auto &item : items)
        item.listSelected = isCheckAll;
    countChecked(items, isCheckAll, checkCount);
    return true;
}

} // namespace scene_check
