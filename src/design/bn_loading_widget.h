// The loading overlay's view: a spinner on a dark rounded box, with the message under it when there is one.
#pragma once

#include <QWidget>

class QLabel;

class BNLoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit BNLoadingWidget(const QString &message, QWidget *parent = nullptr);

    int indicatorSize() const { return m_indicatorSize; }
    // The message label, or nullptr when the message is empty.
    QLabel *messageLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_indicator = nullptr;
    QLabel *m_label = nullptr;
    int m_indicatorSize = 0;
};
