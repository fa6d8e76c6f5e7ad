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

    BNButton *checkAllBox() const { return m_box; }
    QLabel *countLabel() const { return m_count; }
    // Nullptr while nothing is checked.
    BNButton *deleteButton() const { return m_delete; }
    TemplateDateRangeBox *dateBox() const { return m_date; }

private:
    Actions m_actions;
    QHBoxLayout *m_row;
    QPointer<QWidget> m_checkPart;
    BNButton *m_box = nullptr;
    QLabel *m_count = nullptr;
    BNButton *m_delete = nullptr;
    TemplateDateRangeBox *m_date;
};
