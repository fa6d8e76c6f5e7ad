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
    FillVariableWidget(FillLogic *logic, int index, BNTextController *controller, QWidget *parent = nullptr);

    // Brings the field's text, frame, fill and mark in line with the controller's state.
    void refresh();
    bool highlighted() const { return highlighted_; }
    bool greyed() const { return greyed_; }
    // The scan mark's picture, empty when none shows.
    QString markPicture() const { return markPicture_; }
    BNTextField *field() const { return field_; }

signals:
    void focusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<FillLogic> logic_;
    int index_;
    BNTextController *controller_;
    BNTextField *field_;
    QLabel *mark_;
    bool syncing_ = false;
    bool highlighted_ = false;
    bool greyed_ = false;
    QString markPicture_;
};

class FillListWidget : public QWidget {
    Q_OBJECT
public:
    explicit FillListWidget(FillLogic *logic, QWidget *parent = nullptr);

    QList<FillVariableWidget *> rows() const { return rows_; }
    QLabel *scanHint() const { return hint_; }

private:
    // New fields when the variables changed; else the fields only take the rows' texts.
    void syncRows();
    void refresh();

    QPointer<FillLogic> logic_;
    QLabel *hint_;
    QVBoxLayout *lines_;
    QList<FillVariableWidget *> rows_;
    QList<QWidget *> lineWidgets_;
    QList<BNTextController *> controllers_;
    QStringList names_;
};
