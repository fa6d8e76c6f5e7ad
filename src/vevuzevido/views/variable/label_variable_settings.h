// The variable list dialog: adds, names, orders and deletes a label's variables on a working copy.
#pragma once

#include "label_document/entity/lv_variable_link.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <optional>

class LabelButton;
class LabelDialogBaseWidget;
class MivoraController;
class QScrollArea;
class QVBoxLayout;
class VariableListItem;

class LabelVariableSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 642;
    static constexpr int kHeight = 439;
    static constexpr int kScrollMs = 100;

    // The edited list of variables, none when the dialog was cancelled or closed.
    static QFuture<std::optional<LvVariableLinks>> show(QWidget *context, MivoraController &controller);

    // Whether a link of the list has that name.
    static bool checkHasVariable(const LvVariableLinks &links, const QString &name);
    // name + "(n)" with the smallest n from 1 that no link of the list has.
    static QString getNewVariable(const LvVariableLinks &links, const QString &name);

    // The dialog as it shows; its buttons close the dialog holding it.
    explicit LabelVariableSettings(MivoraController &controller, QWidget *parent = nullptr);
    ~LabelVariableSettings() override;

    // The working list: copies of the label's links keeping their identity, and links added here.
    const LvVariableLinks &dataSource() const { return dataSource_; }
    const QList<VariableListItem *> &rows() const { return rows_; }
    LabelDialogBaseWidget *frame() const { return frame_; }
    LabelButton *addButton() const { return add_; }
    QScrollArea *list() const { return list_; }

private:
    void onAddLink();
    void onReorder(int from, int to);
    void onRemoveLink(int index);
    void removeEntry(const LvVariableLinkPtr &entry);
    void variableNameEditComplete(const LvVariableLinkPtr &entry, const QString &text);
    void onDragMoved(int index, QPoint globalPos);
    void onConfirm();
    void finish(const std::optional<LvVariableLinks> &answer);
    // Brings the rows in line with the working list, reusing each entry's row.
    void rebuild();

    QPointer<MivoraController> controller_;
    LvVariableLinks dataSource_;
    QList<VariableListItem *> rows_;
    LabelDialogBaseWidget *frame_;
    LabelButton *add_;
    QScrollArea *list_;
    QVBoxLayout *listColumn_;
    // A question is open: the dialog waits for its answer.
    bool asking_ = false;
    bool closed_ = false;
};
