// Title bar of the editor's dialog frame: the title at the start, a close button at the end.
#pragma once

#include <QWidget>

#include <functional>

class LabelButton;
class QLabel;

class LabelDialogTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr QRgb kBackground = 0xFFEDEEF1;

    LabelDialogTitleBar(const QString &title, std::function<void()> onClose, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return title_; }
    LabelButton *closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *title_;
    LabelButton *close_;
};
