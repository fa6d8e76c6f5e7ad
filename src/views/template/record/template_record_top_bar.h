// The bar over the print history: select all, the checked count, the delete of checked records while any
// is checked, and the date range filter.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BNButton;
class QHBoxLayout;
class QLabel;
class TemplateDateRangeBox;

class TemplateRecordTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    struct State {
        bool isCheckAll = false;
        int checkCount = 0;
        std::optional<QString> startTime;
        std::optional<QString> endTime;
        bool isDateOpen = false;
    };
    struct Actions {
        std::function<void()> onCheckAll;
        std::function<void()> onDelete;
        std::function<void(QWidget *box)> onDate;
        std::function<void()> onDateClear;
    };

    explicit TemplateRecordTopBar(Actions actions, QWidget *parent = nullptr);

    // The check part is built again; the date box stays, since an open picker hangs on it.
    void setState(const State &state);

    BNButton *checkAllBox() const { return box_; }
    QLabel *countLabel() const { return count_; }
    // Nullptr while nothing is checked.
    BNButton *deleteButton() const { return delete_; }
    TemplateDateRangeBox *dateBox() const { return date_; }

private:
    Actions actions_;
    QHBoxLayout *row_;
    QPointer<QWidget> checkPart_;
    BNButton *box_ = nullptr;
    QLabel *count_ = nullptr;
    BNButton *delete_ = nullptr;
    TemplateDateRangeBox *date_;
};
