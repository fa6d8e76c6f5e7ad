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

    SetPwdPage(EventBus &bus, const ScreenSettings &settings, bool hasEmail, bool hasPhone, QWidget *parent = nullptr);
    ~SetPwdPage() override;

    SetPwdUtil &util() { return util_; }
    QPushButton *confirmButton() const { return confirm_; }
    // None unless both a phone number and an e-mail address are bound.
    QPushButton *switchButton() const { return switch_; }

private:
    void rebuild();

    bool hasEmail_;
    bool hasPhone_;
    SetPwdUtil util_;
    QVBoxLayout *column_;
    QPointer<QWidget> body_;
    QPointer<QPushButton> confirm_;
    QPointer<QPushButton> switch_;
};

class SetPwdSetPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    SetPwdSetPage(EventBus &bus, const ScreenSettings &settings, QWidget *parent = nullptr);

    SetPwdUtil &util() { return util_; }
    QPushButton *confirmButton() const { return confirm_; }

private:
    SetPwdUtil util_;
    QPushButton *confirm_;
};
