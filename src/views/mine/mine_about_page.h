// The about dialog: logo, name, slogan and version with the update check, the support contacts, the
// service text and the policy links; long presses on the logo and beside the name open the developer
// tools.
#pragma once

#include <QFuture>
#include <QWidget>

class QAbstractButton;

class MineAboutPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kLongPressMs = 500;
    static constexpr int kTooltipDelayMs = 800;
    // The maker's support contacts unless the settings store names others.
    static constexpr const char *KEY_SUPPORT_PHONE = "KEY_SUPPORT_PHONE";
    static constexpr const char *KEY_SUPPORT_EMAIL = "KEY_SUPPORT_EMAIL";
    static constexpr const char *kSupportPhone = "400-820-0101";
    static constexpr const char *kSupportEmail = "support@tagwell.example";

    explicit MineAboutPage(QWidget *parent = nullptr);

    static QString supportPhone();
    static QString supportEmail();
    // An agreement title without the book-title brackets.
    static QString linkText(const QString &text);
    // The update check; an answer naming no version, or a failed one, ends with the "latest version" alert.
    static QFuture<void> onUpdateCheck();

    QWidget *logo() const { return m_logo; }
    QWidget *nameSpace() const { return m_nameSpace; }
    QAbstractButton *updateLink() const { return m_update; }
    QAbstractButton *phoneRow() const { return m_phone; }
    QAbstractButton *emailRow() const { return m_email; }
    QAbstractButton *privacyLink() const { return m_privacy; }
    QAbstractButton *agreementLink() const { return m_agreement; }

private:
    QWidget *m_logo;
    QWidget *m_nameSpace;
    QAbstractButton *m_update;
    QAbstractButton *m_phone;
    QAbstractButton *m_email;
    QAbstractButton *m_privacy;
    QAbstractButton *m_agreement;
};
