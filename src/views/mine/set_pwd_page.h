// The password change dialog (a code sent to the bound phone or mailbox, the new password twice) and the
// first-password dialog (the new password twice).
#pragma once

#include "views/mine/set_pwd_util.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QVBoxLayout;

class SetPwdPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    SetPwdPage(bool hasEmail, bool hasPhone, QWidget *parent = nullptr);
    ~SetPwdPage() override;

    SetPwdUtil &util() { return m_util; }
    QPushButton *confirmButton() const { return m_confirm; }
    // None unless both a phone number and an e-mail address are bound.
    QPushButton *switchButton() const { return m_switch; }

private:
    void rebuild();

    bool m_hasEmail;
    bool m_hasPhone;
    SetPwdUtil m_util;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    QPointer<QPushButton> m_confirm;
    QPointer<QPushButton> m_switch;
};

class SetPwdSetPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    explicit SetPwdSetPage(QWidget *parent = nullptr);

    SetPwdUtil &util() { return m_util; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    SetPwdUtil m_util;
    QPushButton *m_confirm;
};
