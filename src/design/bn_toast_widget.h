// The toast's view: a white message on a dark rounded box.
#pragma once

#include <QWidget>

class QLabel;

class BNToastWidget : public QWidget {
    Q_OBJECT
public:
    explicit BNToastWidget(const QString &text, QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};
