// Warns that the cloud template quota is used up, with a "Don't remind again" check that only "I know"
// stores.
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

    bool noRemind() const { return m_noRemind; }
    BNDialogTitleBar *titleBar() const { return m_titleBar; }
    QWidget *noRemindCheck() const { return m_check; }
    BNButton *knownButton() const { return m_known; }

private:
    bool m_noRemind = false;
    BNDialogTitleBar *m_titleBar;
    QWidget *m_check;
    BNButton *m_known;
};
