// The fill pane's input rows: one line per label variable with its name and its field, the fields keeping
// in step with the rows the controller holds, and the scan rows marked while the pane is scanning.
#pragma once

#include "app/bean/app_fun.h"

#include <QPointer>
#include <QWidget>

class BNTextController;
class BNTextField;
class FillLogic;
class QLabel;
class QVBoxLayout;

class FillVariableWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kIconSide = 20;

    // The field edits through `controller`, which the row list owns.
    FillVariableWidget(AppFun tag, int index, BNTextController *controller, QWidget *parent = nullptr);

    // Brings the field's text, frame, fill and mark in line with the controller's state.
    void refresh();
    bool highlighted() const { return m_highlighted; }
    bool greyed() const { return m_greyed; }
    // The scan mark's picture, empty when none shows.
    QString markPicture() const { return m_markPicture; }
    BNTextField *field() const { return m_field; }

signals:
    void focusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<FillLogic> m_logic;
    int m_index;
    BNTextController *m_controller;
    BNTextField *m_field;
    QLabel *m_mark;
    bool m_syncing = false;
    bool m_highlighted = false;
    bool m_greyed = false;
    QString m_markPicture;
};

class FillListWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillListWidget(AppFun tag, QWidget *parent = nullptr);

    QList<FillVariableWidget *> rows() const { return m_rows; }
    QLabel *scanHint() const { return m_hint; }

private:
    // New fields when the variables changed; else the fields only take the rows' texts.
    void syncRows();
    void refresh();

    QPointer<FillLogic> m_logic;
    AppFun m_tag;
    QLabel *m_hint;
    QVBoxLayout *m_lines;
    QList<FillVariableWidget *> m_rows;
    QList<QWidget *> m_lineWidgets;
    QList<BNTextController *> m_controllers;
    QStringList m_names;
};
