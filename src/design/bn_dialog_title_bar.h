// A dialog's title bar: the title cut to one line and a close button at the right.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;

class BNDialogTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr QRgb kBackground = 0xFFEDEEF1;

    // onClose, when given, replaces closing the dialog that holds the bar.
    explicit BNDialogTitleBar(const QString &title, std::function<void()> onClose = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The title as drawn in the current width.
    QString shownTitle() const;
    BNButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect titleRect() const;

    QString m_title;
    BNButton *m_close;
};
