// The operator's customer-service telephone number and support e-mail address, each copied by a click.
#pragma once

#include <QWidget>

class BNClick;
class OverlayManager;
class BNDialogTitleBar;

class CustomerServiceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 242;

    // Copied texts are confirmed by a toast of `overlays`.
    explicit CustomerServiceDialog(OverlayManager &overlays, QWidget *parent = nullptr);

    static QString phone();
    static QString email();

    BNDialogTitleBar *titleBar() const { return titleBar_; }
    BNClick *phoneRow() const { return phoneRow_; }
    BNClick *emailRow() const { return emailRow_; }

private:
    BNDialogTitleBar *titleBar_;
    BNClick *phoneRow_;
    BNClick *emailRow_;
};
