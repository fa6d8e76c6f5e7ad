// Warns that the cloud template quota is used up, with a "Don't remind again" check that only "I know"
// hands back (as true): the screen that asked keeps the choice in its own settings.
#pragma once

#include <QWidget>

class BNButton;
class BNDialogTitleBar;

class CloudOverNumDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 180;

    explicit CloudOverNumDialog(QWidget *parent = nullptr);

    bool noRemind() const { return noRemind_; }
    BNDialogTitleBar *titleBar() const { return titleBar_; }
    QWidget *noRemindCheck() const { return check_; }
    BNButton *knownButton() const { return known_; }

private:
    bool noRemind_ = false;
    BNDialogTitleBar *titleBar_;
    QWidget *check_;
    BNButton *known_;
};
