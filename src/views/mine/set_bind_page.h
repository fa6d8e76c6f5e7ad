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

    explicit SetBindPage(const SetBindArg &arg, QWidget *parent = nullptr);
    ~SetBindPage() override;

    SetBindUtil &util() { return m_util; }
    QString title() const;
    QPushButton *confirmButton() const { return m_confirm; }
    LoginCodeInput *codeInput() const { return m_code; }
    // The account field's editor.
    QWidget *accountEdit() const { return m_accountEdit; }

private:
    void rebuild();
    void refreshConfirm();

    SetBindUtil m_util;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    QPointer<BNDialogTitleBar> m_titleBar;
    QPointer<QPushButton> m_confirm;
    QPointer<LoginCodeInput> m_code;
    QPointer<QWidget> m_accountEdit;
};
