/*
 * Shows a centred logo and name above two contact rows inside the shared titled frame. Both rows
 * come from one helper, which ties the displayed value to a click that copies it and then raises a
 * toast. The values are compile-time texts behind static functions, so they can be read without
 * creating the dialog.
 */
#include "views/dialog/customer_service_dialog.h"

#include "app/utils/clipboard_util.h"
#include "design/bn_click.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_pictures.h"
#include "views/dialog/titled_dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kLogoSide = 28;
constexpr int kIconSide = 18;
constexpr int kPadding = 20;

// The returned click area wraps the row and is still without a place in the dialog; the
// constructor adds it to the body.
BNClick *contactRow(OverlayManager &overlays, const QPixmap &icon, const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    auto *picture = new QLabel;
    picture->setPixmap(icon);
    picture->setFixedSize(kIconSide, kIconSide);
    layout->addWidget(picture);
    // The label and a full-width colon are for display; the click copies the bare value.
    layout->addWidget(new QLabel(label + QStringLiteral("\uFF1A") + value), 1);
    // The overlay manager is held by reference and must outlive the row, while the value is copied
    // because the parameter ends with this call.
    auto *click = new BNClick(row, [&overlays, value] {
        copyClipboard(value);
        overlays.showToast(DesignTranslation::tr(QStringLiteral("success_copy")));
    }, BNClickOptions{4, {}, {}});
    click->setToolTip(DesignTranslation::tr(QStringLiteral("generic_copy")));
    return click;
}

} // namespace

QString CustomerServiceDialog::phone()
{
    // QStringLiteral builds its data at compile time, so the macro has to expand to a string
    // literal; the same holds for email().
    return QStringLiteral(TAGWELL_SERVICE_PHONE);
}

QString CustomerServiceDialog::email()
{
    return QStringLiteral(TAGWELL_SERVICE_EMAIL);
}

CustomerServiceDialog::CustomerServiceDialog(OverlayManager &overlays, QWidget *parent) : QWidget(parent)
{
    const auto frame = makeTitledDialogFrame(this, {kWidth, kHeight}, DesignTranslation::tr(QStringLiteral("mine_contact_us")),
                                             QMargins(kPadding, kPadding, kPadding, kPadding));
    titleBar_ = frame.titleBar;
    QVBoxLayout *body = frame.body;
    body->setSpacing(10);
    auto *brand = new QHBoxLayout;
    // This stretch and its equal after the name share the free width, which centres the logo and
    // name together.
    brand->addStretch(1);
    auto *logo = new QLabel;
    logo->setPixmap(DialogPictures::appLogo(kLogoSide));
    brand->addWidget(logo);
    brand->addWidget(boldLabel(DesignTranslation::tr(QStringLiteral("app_name"))));
    brand->addStretch(1);
    body->addLayout(brand);
    phoneRow_ = contactRow(overlays, DialogPictures::contactService(kIconSide),
                            DesignTranslation::tr(QStringLiteral("mine_customer_service")), phone());
    emailRow_ = contactRow(overlays, DialogPictures::contactEmail(kIconSide), DesignTranslation::tr(QStringLiteral("mine_mail")),
                            email());
    body->addWidget(phoneRow_);
    body->addWidget(emailRow_);
    body->addStretch(1);
}
