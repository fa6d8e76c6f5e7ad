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

    QWidget *logo() const { return logo_; }
    QWidget *nameSpace() const { return nameSpace_; }
    QAbstractButton *updateLink() const { return update_; }
    QAbstractButton *phoneRow() const { return phone_; }
    QAbstractButton *emailRow() const { return email_; }
    QAbstractButton *privacyLink() const { return privacy_; }
    QAbstractButton *agreementLink() const { return agreement_; }

private:
    QWidget *logo_;
    QWidget *nameSpace_;
    QAbstractButton *update_;
    QAbstractButton *phone_;
    QAbstractButton *email_;
    QAbstractButton *privacy_;
    QAbstractButton *agreement_;
};
