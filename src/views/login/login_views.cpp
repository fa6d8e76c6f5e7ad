/*
 * Builds the widgets of the dialog's right half: the top bar, title rows, agreement line, input
 * forms and QR view. They read a controller's fields once while being built, connect the inputs to
 * its texts and turn clicks into calls on it. A changed controller is shown by building new
 * widgets, so the controllers must outlive them and typed text survives in the controllers. The QR
 * view differs: it redraws in place, and it starts and stops its controller's polling as it is
 * shown and hidden.
 */
#include "views/login/login_views.h"

#include "app/utils/launch_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "design/dialog_keys.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <zint.h>

#include <memory>

namespace {

QString image(const QString &name)
{
    return QStringLiteral(":/assets/images/") + name;
}

QToolButton *iconButton(const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

// The phone number or e-mail address above the code and its send button.
void addAccountAndCode(QVBoxLayout *layout, LoginCodeForm &form, bool phone, std::function<void()> onSend,
                       QWidget *parent)
{
    // The inputs are given the addresses of the form's texts and the callbacks refer to the form
    // itself, so form must outlive these widgets.
    if (phone)
        layout->addWidget(new LoginPhoneInput(form.region, false, &form.account, {},
                                              [&form](const QString &region) { form.onRegion(region); }, parent));
    else
        layout->addWidget(new LoginInput(&form.account, loginText("hint_email"), {}, {}, false, parent));
    // countingDown tells a newly built button whether a countdown is already running; otherwise a
    // rebuild during those 60 seconds would offer the button for tapping again.
    layout->addWidget(new LoginCodeInput(&form.code, &form.countdown, form.countingDown, {}, std::move(onSend),
                                         [&form] { form.countDownFinish(); }, parent));
}

QVBoxLayout *column(QWidget *widget, int side = 40)
{
    // The side margin is 40 unless the caller passes another; the QR page passes 0 because its
    // title bar brings its own margins and the rest is centred.
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(side, 0, side, 20);
    layout->setSpacing(16);
    return layout;
}

} // namespace

QPushButton *loginTextButton(const QString &text, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-size: 12pt; }")
                              .arg(QLatin1String(LoginStyle::kAccent)));
    // onTap is called without a test, so callers must pass a callable one. The button is also the
    // connection's context, which ends the connection with it.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
    return button;
}

// Takes the same kind of callback as loginTextButton(), under the same rule that it must not be
// empty. The height equals that of the input boxes.
QPushButton *loginFilledButton(const QString &text, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedHeight(LoginStyle::kBoxHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; color: white; "
                                         "font-size: 14pt; background: %1; }")
                              .arg(QLatin1String(LoginStyle::kAccent)));
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
    return button;
}

void pressedByEnter(QAbstractButton *button)
{
    // Goes through click(), so Enter takes the same path as the mouse and does nothing while the
    // button is disabled.
    DialogKeys::set(button, DialogKeys::Key::accept, [button] { button->click(); });
}

// The toggle's picture and tooltip are fixed by inCodeView here and are not updated later; the
// dialog builds a new bar with each rebuild.
LoginTopBar::LoginTopBar(bool inCodeView, std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent),
      toggle_(iconButton(image(inCodeView ? QStringLiteral("login_scan_s.png") : QStringLiteral("login_scan_n.png")),
                         this)),
      close_(iconButton(image(QStringLiteral("title_bar/icon_system_close.png")), this))
{
    toggle_->setObjectName(QStringLiteral("loginToggle"));
    toggle_->setIconSize({40, 40});
    toggle_->setToolTip(QStringLiteral("APP ") + loginText(inCodeView ? "generic_back" : "login_scan_login"));
    close_->setObjectName(QStringLiteral("loginClose"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch between the two buttons keeps the toggle in the left corner and the close button
    // in the right one.
    row->addWidget(toggle_, 0, Qt::AlignTop);
    row->addStretch(1);
    row->addWidget(close_, 0, Qt::AlignTop);
    connect(toggle_, &QAbstractButton::clicked, this, [onToggle = std::move(onToggle)] { onToggle(); });
    // The close button answers nothing: the caller sees no sign-in. Escape closes the dialog as it does.
    connect(close_, &QAbstractButton::clicked, this, [] { BNDialogHelper::dismiss(); });
    DialogKeys::set(close_, DialogKeys::Key::close, [button = close_] { button->click(); });
}

LoginTitleBar::LoginTitleBar(const QStringList &titles, int selected, std::function<void(int)> onTab,
                             std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    // Serves as tabs or as a plain heading. Without onTab the titles do nothing when clicked, and
    // without onBack there is no arrow. A selected index outside the list underlines no title.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(40, 0, 40, 10);
    row->setSpacing(24);
    if (onBack) {
        auto *back = iconButton(image(QStringLiteral("nav/nav_back.png")), this);
        back->setObjectName(QStringLiteral("loginBack"));
        connect(back, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
        back_ = back;
        row->addWidget(back);
    }
    const int size = LocaleUtil::currentLocale() == QLatin1String("es_ES") ? 15 : 16;
    for (qsizetype at = 0; at < titles.size(); ++at) {
        auto *title = new QPushButton(titles.at(at), this);
        const bool chosen = at == selected;
        title->setFlat(true);
        // The titles that are not chosen keep a transparent line of the same 2 pixels, so all
        // texts stand at the same height.
        title->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-bottom: 2px solid %1; padding: 4px 0; font-size: %2pt; "
                           "font-weight: %3; color: #333333; }")
                .arg(chosen ? QLatin1String(LoginStyle::kAccent) : QLatin1String("transparent"))
                .arg(size)
                .arg(chosen ? 600 : 400));
        if (onTab) {
            title->setCursor(Qt::PointingHandCursor);
            // onTab is copied, not moved, because each title needs its own; the index is captured
            // by value because the loop variable changes.
            connect(title, &QPushButton::clicked, this, [onTab, index = int(at)] { onTab(index); });
        }
        titles_ << title;
        row->addWidget(title);
    }
    row->addStretch(1);
}

// agreed_ is the state at building time. A click only calls onAgree and leaves the picture as it
// is, so the caller has to build a new line to show the change.
LoginAgreement::LoginAgreement(bool agreed, std::function<void()> onAgree, QWidget *parent)
    : QWidget(parent), agreed_(agreed),
      box_(iconButton(image(agreed ? QStringLiteral("check_square_s.png") : QStringLiteral("check_square_n.png")),
                       this))
{
    box_->setObjectName(QStringLiteral("loginAgree"));
    box_->setIconSize({16, 16});
    // Lets eventFilter() see the pointer enter and leave the box.
    box_->installEventFilter(this);
    connect(box_, &QAbstractButton::clicked, this, [onAgree = std::move(onAgree)] { onAgree(); });
    // The translated parts are escaped before they go into the markup, so a character such as & or
    // < in a translation is shown as text.
    const QString grey = QStringLiteral("<span style=\"color:#999999\">%1</span>");
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>");
    auto *text = new QLabel(grey.arg(loginText("hint_login_agree1").toHtmlEscaped()) +
                                link.arg(QStringLiteral("privacy"), QLatin1String(LoginStyle::kAccent),
                                         loginText("hint_login_agree2").toHtmlEscaped()) +
                                grey.arg(loginText("hint_login_agree3").toHtmlEscaped()) +
                                link.arg(QStringLiteral("terms"), QLatin1String(LoginStyle::kAccent),
                                         loginText("hint_login_agree4").toHtmlEscaped()),
                            this);
    text->setTextFormat(Qt::RichText);
    // Wraps where a language's sentence is wider than the form.
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("QLabel { font-size: 12pt; }"));
    // The link targets are plain words, not addresses. QLabel hands them to this slot because it
    // does not open links itself by default; anything but "privacy" opens the user agreement.
    connect(text, &QLabel::linkActivated, this, [](const QString &which) {
        if (which == QLatin1String("privacy"))
            LaunchUtil::openPrivacyPolicy();
        else
            LaunchUtil::openUserAgreement();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(box_, 0, Qt::AlignTop);
    row->addWidget(text, 1);
}

bool LoginAgreement::eventFilter(QObject *watched, QEvent *event)
{
    // A ticked box keeps its picture under the pointer; an unticked one changes to the hover
    // picture and back. The event is then passed to the base class, so the button still handles
    // it.
    if (watched == box_ && !agreed_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        box_->setIcon(QIcon(image(event->type() == QEvent::Enter ? QStringLiteral("check_square_hover.png")
                                                                  : QStringLiteral("check_square_n.png"))));
    return QWidget::eventFilter(watched, event);
}

LoginCodeContent::LoginCodeContent(LoginUtil &util, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Read once: this form is for one kind, and the other kind gets a new form.
    const bool phone = util.type == LoginType::phone;
    addAccountAndCode(layout, util, phone, [&util] { util.onSendCode(); }, this);
    layout->addStretch(1);
    // The button offers the kind not shown now. Its tap replaces this very form, which works
    // because the dialog deletes the old view later and not inside the click.
    switch_ = loginTextButton(loginText(phone ? "login_email_title" : "login_phone_title"), [&util, phone] {
        util.changeType(phone ? LoginType::email : LoginType::phone);
    }, this);
    layout->addWidget(switch_, 0, Qt::AlignLeft);
}

LoginPwdContent::LoginPwdContent(LoginUtil &util, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // One account input serves phone numbers and e-mail addresses alike, without a region button
    // or a digit filter.
    layout->addWidget(new LoginInput(&util.account, loginText("hint_phone_email"), {}, {}, false, this));
    layout->addWidget(new LoginInput(&util.password, loginText("hint_login_pwd"), true, {}, false, this));
    forget_ = new QPushButton(loginText("hint_pwd_forget"), this);
    forget_->setFlat(true);
    forget_->setCursor(Qt::PointingHandCursor);
    forget_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 0 10px; "
                                           "color: #F54A45; font-size: 14pt; }"));
    // What was typed here does not go along: changeUI() clears it, and the reset view runs on a
    // controller with its own texts.
    connect(forget_, &QPushButton::clicked, this, [&util] { util.changeUI(LoginUI::pwd); });
    layout->addWidget(forget_, 0, Qt::AlignRight);
    layout->addStretch(1);
}

// Draws text as black QR modules on a transparent square of side pixels. Empty text, a symbol that
// could not be created and a failed encoding all give the fully transparent square, so callers get
// a picture of the same size either way.
QImage loginQrImage(const QString &text, int side, int margin)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QByteArray data = text.toUtf8();
    // The deleter frees the symbol on each of the returns below.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (data.isEmpty() || !symbol)
        return picture;
    symbol->symbology = BARCODE_QRCODE;
    // Tells zint that the bytes are UTF-8, which is what toUtf8() made of the text.
    symbol->input_mode = UNICODE_MODE;
    // Results below ZINT_ERROR are warnings, with which the symbol can still be drawn. The width
    // is tested as well because it is the divisor below.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >=
            ZINT_ERROR ||
        symbol->width <= 0)
        return picture;
    // Kept fractional so the code fills the space between the margins exactly: a side of 190, a
    // margin of 10 and 25 modules give 170 / 25 = 6.8 pixels each.
    const qreal module = qreal(side - 2 * margin) / symbol->width;
    QPainter painter(&picture);
    // An outline would make the dark modules larger than their cells.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int row = 0; row < symbol->rows; ++row) {
        for (int col = 0; col < symbol->width; ++col) {
            // A row is packed eight modules to a byte, lowest bit first: column 10 is bit 2 of
            // byte 1.
            if ((symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1)
                painter.drawRect(QRectF(margin + col * module, margin + row * module, module, module));
        }
    }
    return picture;
}

namespace {

// Shared by the box, its cover and the picture, so the three always coincide.
constexpr int kQrBox = 190;

} // namespace

// Building the page loads nothing; the first load comes from showEvent(). The cover is a child of
// box_, so box_ has to be initialised before it.
LoginCodePage::LoginCodePage(LoginCodeUtil &util, QWidget *parent)
    : QWidget(parent), util_(util), box_(new QLabel(this)), cover_(new QLabel(loginText("hint_scan_code_error"), box_)),
      refresh_(new QPushButton(loginText("login_refresh_code"), this))
{
    auto *layout = column(this, 0);
    layout->addWidget(new LoginTitleBar({loginText("login_scan_login")}, 0, {}, {}, this));
    box_->setObjectName(QStringLiteral("loginQrBox"));
    box_->setFixedSize(kQrBox, kQrBox);
    // Selected by object name, so the border does not also appear on the cover, which is a label
    // inside the box.
    box_->setStyleSheet(QStringLiteral("#loginQrBox { border: 0.5px solid #DDDDDD; border-radius: 8px; }"));
    // The cover belongs to no layout, so its place over the whole box is set by hand.
    cover_->setGeometry(0, 0, kQrBox, kQrBox);
    cover_->setAlignment(Qt::AlignCenter);
    cover_->setWordWrap(true);
    // An alpha of 153 out of 255 is 60 percent black, so the old code still shows faintly behind
    // the message.
    cover_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 153); border-radius: 8px; color: white; "
                                          "padding: 0 10px; }"));
    layout->addWidget(box_, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(
        loginText("hint_scan_login0").toHtmlEscaped() + QStringLiteral(" <span style=\"color:%1; font-weight:600\">%2 APP </span>")
                                                   .arg(QLatin1String(LoginStyle::kAccent), loginText("app_name").toHtmlEscaped()) +
            loginText("hint_scan_login1").toHtmlEscaped(),
        this);
    hint->setTextFormat(Qt::RichText);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    refresh_->setCursor(Qt::PointingHandCursor);
    refresh_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 0.5px solid %1; border-radius: 8px; "
                                            "padding: 8px 15px; background: transparent; }")
                                 .arg(QLatin1String(LoginStyle::kAccent)));
    // Loads again by hand, which is the way on once the cover says the code has expired.
    connect(refresh_, &QPushButton::clicked, this, [this] { util_.loadData(); });
    layout->addWidget(refresh_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Polling follows the application: none while it is in the background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Coming back to the front loads again, but only if this page is visible. Any state other
        // than active stops the polling, including the one where the window is still in sight but
        // another program has the focus.
        if (state == Qt::ApplicationActive && isVisible())
            util_.loadData();
        else if (state != Qt::ApplicationActive)
            util_.close();
    });
    // Shows what the controller holds already, before the load that follows when the page appears.
    refresh();
}

LoginCodePage::~LoginCodePage()
{
    // Leaving the QR view ends its polling, whatever removed the view.
    util_.close();
}

void LoginCodePage::refresh()
{
    // An empty ticket clears the picture. The dialog calls this whenever the QR controller reports
    // a change, so it must not start a load itself.
    box_->setPixmap(util_.ticket.isEmpty() ? QPixmap() : QPixmap::fromImage(loginQrImage(util_.ticket, kQrBox)));
    cover_->setVisible(util_.expired);
}

void LoginCodePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the page is shown, not just the first time, and so makes up for the close()
    // in hideEvent().
    util_.loadData();
}

void LoginCodePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The dialog hides a replaced page before deleting it later, so polling ends here at once and
    // does not wait for the destructor.
    util_.close();
}

LoginPwdPage::LoginPwdPage(LoginPwdUtil &util, std::function<void()> onBack, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // This title row has a back arrow; the dialog's handler for it returns to the main view.
    outer->addWidget(new LoginTitleBar({loginText("login_pwd_reset")}, 0, {}, std::move(onBack), this));
    auto *body = new QWidget(this);
    auto *layout = column(body);
    // Fixes the account input and the label of the switch for this page's lifetime; a change of
    // kind needs a new page.
    const bool phone = util.type == LoginType::phone;
    addAccountAndCode(layout, util, phone, [&util] { util.onSendCode(); }, body);
    layout->addWidget(new LoginInput(&util.password, loginText("hint_pwd_hit"), true, {}, false, body));
    layout->addWidget(new LoginInput(&util.confirmation, loginText("hint_pwd_sure"), true, {}, false, body));
    // The returned future is not used: onPwd() itself shows the problem or closes the dialog.
    confirm_ = loginFilledButton(loginText("login_sure_login"), [&util] { util.onPwd(); }, body);
    pressedByEnter(confirm_);
    layout->addWidget(confirm_);
    // The label names the other way to reset, not the one shown.
    switch_ = loginTextButton(loginText(phone ? "login_pwd_rest_email" : "login_pwd_rest_phone"),
                               [&util] { util.changeType(); }, body);
    layout->addWidget(switch_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    outer->addWidget(body, 1);
}

LoginPwdSetPage::LoginPwdSetPage(LoginPwdUtil &util, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Both callbacks are empty, so the row is a plain heading with no way back to the sign-in
    // form.
    outer->addWidget(new LoginTitleBar({loginText("login_pwd_set")}, 0, {}, {}, this));
    auto *body = new QWidget(this);
    auto *layout = column(body);
    // These are the same two texts the reset view uses, since both views run on one LoginPwdUtil.
    layout->addWidget(new LoginInput(&util.password, loginText("hint_pwd_hit"), true, {}, false, body));
    layout->addWidget(new LoginInput(&util.confirmation, loginText("hint_pwd_sure"), true, {}, false, body));
    // Sends only the new password: no account or code is asked for, as the user is signed in by
    // now.
    confirm_ = loginFilledButton(loginText("generic_sure"), [&util] { util.onPwdSet(); }, body);
    pressedByEnter(confirm_);
    layout->addWidget(confirm_);
    // The account is already signed in, so skipping ends the dialog as a success.
    skip_ = loginTextButton(loginText("generic_skip"), [] { dismissLoginDialog(); }, body);
    layout->addWidget(skip_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    outer->addWidget(body, 1);
}
