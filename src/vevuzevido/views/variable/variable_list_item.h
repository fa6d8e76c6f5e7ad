// One row of the variable list dialog: drag handle, position, name field, and edit, move and remove buttons.
#pragma once

#include "label_document/entity/lv_variable_link.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class LabelButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// What a row asks of its dialog; indexes are the row's position at the time of asking.
struct VariableListItemActions {
    std::function<void(int from, int to)> reorder;
    std::function<void(int index)> remove;
    // By entry: a field also loses the focus when its row goes, and the row's position is then stale.
    std::function<void(const LvVariableLinkPtr &entry, const QString &text)> nameEdited;
    // The drag handle moved with the button held: the pointer's global position.
    std::function<void(int index, QPoint globalPos)> dragMoved;
};

class VariableListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kIconSize = 16;
    static constexpr QRgb kBackground = 0xFFF5F6F8;
    static constexpr QRgb kActiveBackground = 0xFFFAFBFC;
    static constexpr QRgb kFieldFill = 0xFFEDEEF1;
    static constexpr QRgb kActiveFieldFill = 0xFFFFFFFF;

    VariableListItem(int index, int count, LvVariableLinkPtr entry, VariableListItemActions actions,
                     QWidget *parent = nullptr);
    ~VariableListItem() override;

    // The dialog rebuilt: the row's new position and entry.
    void setEntry(int index, int count, LvVariableLinkPtr entry);

    int index() const { return index_; }
    const LvVariableLinkPtr &entry() const { return entry_; }
    bool isHovered() const { return hovered_; }
    // Hovered or editing: the lighter look.
    bool isActive() const;

    QWidget *dragHandle() const { return handle_; }
    QLabel *positionLabel() const { return position_; }
    QLineEdit *nameField() const { return field_; }
    LabelButton *editButton() const { return edit_; }
    LabelButton *upButton() const { return up_; }
    LabelButton *downButton() const { return down_; }
    LabelButton *removeButton() const { return remove_; }

    // The editor's picture of that name at icon size, or a drawn stand-in when none is bundled.
    static QPixmap picture(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    LabelButton *arrowButton(bool up, bool disabled);
    void refresh();

    int index_;
    int count_;
    LvVariableLinkPtr entry_;
    VariableListItemActions actions_;
    bool hovered_ = false;
    bool dragging_ = false;
    QHBoxLayout *row_;
    QWidget *handle_;
    QLabel *position_;
    QLineEdit *field_;
    LabelButton *edit_;
    LabelButton *up_ = nullptr;
    LabelButton *down_ = nullptr;
    LabelButton *remove_;
};
