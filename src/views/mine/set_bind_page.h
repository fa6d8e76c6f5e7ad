// The binding dialog: the account field (read-only and masked while the bound address is verified), the
// code with its send button, and the confirm button.
#pragma once

#include "views/login/login_controls.h"
#include "views/mine/set_bind_util.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class BNDialogTitleBar;
class QVBoxLayout;

class SetBindPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    SetBindPage(SignedInUser &user, EventBus &bus, const ScreenSettings &settings, const SetBindArg &arg,
                QWidget *parent = nullptr);
    ~SetBindPage() override;

    SetBindUtil &util() { return util_; }
    QString title() const;
    QPushButton *confirmButton() const { return confirm_; }
    LoginCodeInput *codeInput() const { return code_; }
    // The account field's editor.
    QWidget *accountEdit() const { return accountEdit_; }

private:
    void rebuild();
    void refreshConfirm();

    SetBindUtil util_;
    QVBoxLayout *column_;
    QPointer<QWidget> body_;
    QPointer<BNDialogTitleBar> titleBar_;
    QPointer<QPushButton> confirm_;
    QPointer<LoginCodeInput> code_;
    QPointer<QWidget> accountEdit_;
};
