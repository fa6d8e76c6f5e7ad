// A short list of template categories below a control; a click on another category closes it with that one.
#pragma once

#include "app/bean/classification_bean.h"

#include <QList>
#include <QWidget>

class QScrollArea;

class ClassificationChoiceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 280;
    static constexpr int kMaxHeight = 240;
    static constexpr int kRowHeight = 32;

    ClassificationChoiceDialog(const ClassificationBean &current, const QList<ClassificationBean> &list,
                               QWidget *parent = nullptr);

    QList<QWidget *> rows() const { return rows_; }
    QScrollArea *scrollArea() const { return scroll_; }
    QSize sizeHint() const override;

private:
    QList<QWidget *> rows_;
    QScrollArea *scroll_;
};
