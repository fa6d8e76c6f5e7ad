/*
 * Builds the input widgets of the login views. LoginTextField is the core: it ties a QLineEdit to
 * a BNTextController, so typed text is filtered, cut to length and stored in the controller, while
 * text set on the controller flows back into the edit. The framed inputs wrap such a field and
 * fill in its Options, and LoginCodeInput pairs one with the send button. The region and the
 * running flag are taken in by the constructors and not changed here afterwards, so showing a new
 * value takes a new widget.
 */
#include "views/login/login_controls.h"

#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "views/login/login_timer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

QString loginText(const char *key)
{
    return DesignTranslation::tr(QLatin1String(key));
}

namespace {

constexpr qsizetype kMainlandPhoneLength = 11;

} // namespace

LoginFrame::LoginFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("loginFrame"));
    setStyleSheet(decoration(objectName()));
}

// The rule selects by object name because a bare rule would cascade and draw the border around
// child widgets too.
QString LoginFrame::decoration(const QString &objectName)
{
    return QStringLiteral("#%1 { background: #F5F5F5; border: 1px solid #E5E5E5; border-radius: 5px; }")
        .arg(objectName);
}

LoginTextField::LoginTextField(BNTextController *text, Options options, QWidget *parent)
    : QWidget(parent), text_(text), options_(std::move(options)), edit_(new QLineEdit(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_->setFrame(false);
    edit_->setPlaceholderText(options_.hint);
    edit_->setReadOnly(options_.readOnly);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; "
                                         "font-size: 14pt; color: #333333; }"));
    if (options_.maxLength)
        edit_->setMaxLength(*options_.maxLength);
    if (options_.numeric)
        edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    edit_->setText(text_->text());
    row->addWidget(edit_, 1);
    // textEdited reports only the user's typing and not setText, so text coming from the
    // controller doesn't run through onEdited again.
    connect(edit_, &QLineEdit::textEdited, this, &LoginTextField::onEdited);
    connect(text_, &BNTextController::textChanged, this, [this](const QString &value) {
        // After a keystroke the controller reports the text the edit already holds; setting it
        // again would throw the cursor to the end.
        if (edit_->text() != value)
            edit_->setText(value);
    });
    // The option has three states: unset means plain text without an eye button, false plain text
    // with one, and true hidden text with one.
    if (options_.obscure) {
        row->addSpacing(10);
        eye_ = new QToolButton(this);
        eye_->setObjectName(QStringLiteral("loginEye"));
        eye_->setFixedSize(16, 16);
        eye_->setIconSize({16, 16});
        eye_->setAutoRaise(true);
        eye_->setCursor(Qt::PointingHandCursor);
        row->addWidget(eye_);
        connect(eye_, &QToolButton::clicked, this, [this] { setHidden(!hidden_); });
    }
    // Runs after the eye button is made, because setHidden also gives it its first icon.
    setHidden(options_.obscure.value_or(false));
}

void LoginTextField::setHidden(bool hidden)
{
    hidden_ = hidden;
    edit_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // A read-only hidden text may not be copied out through the selection.
    edit_->setContextMenuPolicy(hidden && options_.readOnly ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    if (eye_)
        eye_->setIcon(QIcon(hidden ? QStringLiteral(":/assets/images/login_pwd_n.png")
                                    : QStringLiteral(":/assets/images/login_pwd_s.png")));
}

void LoginTextField::onEdited(const QString &typed)
{
    QString value = options_.filter ? options_.filter(typed) : typed;
    if (options_.maxLength)
        value.truncate(*options_.maxLength);
    if (value != typed) {
        // setText moves the cursor to the end, so its position is saved first and capped at the
        // length of the new text.
        const int cursor = int(qMin<qsizetype>(edit_->cursorPosition(), value.size()));
        edit_->setText(value);
        edit_->setCursorPosition(cursor);
    }
    // The edit already holds the final value here, so the controller's textChanged finds nothing
    // to copy back; onChanged comes after it and can read the new text from the controller.
    text_->setText(value);
    if (options_.onChanged)
        options_.onChanged();
}

namespace {

QHBoxLayout *boxRow(QWidget *box, int side)
{
    box->setFixedHeight(LoginStyle::kBoxHeight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(side, 0, side, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

LoginInput::LoginInput(BNTextController *text, const QString &hint, std::optional<bool> obscure,
                       std::function<void()> onChanged, bool readOnly, QWidget *parent)
    : LoginFrame(parent)
{
    LoginTextField::Options options;
    options.hint = hint;
    options.obscure = obscure;
    options.onChanged = std::move(onChanged);
    options.readOnly = readOnly;
    field_ = new LoginTextField(text, std::move(options), this);
    boxRow(this, 12)->addWidget(field_);
}

LoginPhoneInput::LoginPhoneInput(const QString &region, bool readOnly, BNTextController *phone,
                                 std::function<void()> onChanged, std::function<void(const QString &)> onRegion,
                                 QWidget *parent)
    : LoginFrame(parent), regionCode_(region), readOnly_(readOnly), onRegion_(std::move(onRegion)),
      region_(new QPushButton(region, this))
{
    // No side margin here, as the region button brings its own 10 px of padding.
    QHBoxLayout *row = boxRow(this, 0);
    region_->setObjectName(QStringLiteral("loginRegion"));
    region_->setFlat(true);
    // A button normally puts its icon before the text; the reversed direction puts the arrow after
    // the region code.
    region_->setLayoutDirection(Qt::RightToLeft);
    region_->setIcon(QIcon(QStringLiteral(":/assets/images/arrow_down.png")));
    region_->setIconSize({20, 20});
    region_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 10px; font-size: 14pt; "
                                           "color: #333333; }"));
    connect(region_, &QPushButton::clicked, this, &LoginPhoneInput::onPre);
    row->addWidget(region_);
    row->addSpacing(5);
    LoginTextField::Options options;
    options.hint = loginText("hint_phone");
    // This is only a hint to input methods such as on-screen keyboards; the filter below is what
    // removes other characters.
    options.numeric = true;
    options.filter = &LoginPhoneInput::digitsOnly;
    options.onChanged = std::move(onChanged);
    // Only this region limits the length; for the others maxLength stays unset.
    if (region == QLatin1String("+86"))
        options.maxLength = int(kMainlandPhoneLength);
    options.readOnly = readOnly;
    field_ = new LoginTextField(phone, std::move(options), this);
    row->addWidget(field_, 1);
}

QString LoginPhoneInput::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Compares with the ASCII digits because QChar::isDigit also accepts those of other
        // scripts. "+86 138-00" becomes "8613800".
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

void LoginPhoneInput::onPre()
{
    // Read at each press, so a catalogue that was still empty when the input was built can be
    // offered later.
    const QList<PhoneCountryBean> countries = Catalogues::instance().all_phone_country.get();
    if (readOnly_ || countries.isEmpty())
        return;
    BNPickerOptions options;
    options.maxWidth = 300;
    options.targetContext = region_;
    for (qsizetype at = 0; at < countries.size(); ++at) {
        // The loop doesn't stop at a match, so among countries that share a code the last one is
        // preselected; without a match selectedIndex keeps its default.
        if (countries.at(at).code == regionCode_)
            options.selectedIndex = int(at);
    }
    const auto label = [](const PhoneCountryBean &country) { return country.title() + QStringLiteral("  ") + country.code; };
    BNDialogHelper::showSinglePickerDialog<PhoneCountryBean>(label, countries, std::move(options))
        .then(this, [onRegion = onRegion_](std::optional<PhoneCountryBean> picked) {
            // An empty optional means no country was picked, and the region stays as it is.
            if (picked && onRegion)
                onRegion(picked->code);
        });
}

LoginSendCodeBtn::LoginSendCodeBtn(LoginCountdown *countdown, bool running, std::function<void()> onSend,
                                   std::function<void()> onFinish, QWidget *parent)
    : LoginFrame(parent), running_(running), onSend_(std::move(onSend)),
      send_(new QLabel(LocaleTextUtil::text(QStringLiteral("hint_code_get")), this)), count_(new QLabel(this))
{
    setFixedHeight(38);
    setCursor(running ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto *stack = new QStackedLayout;
    // StackAll keeps both labels visible on top of each other instead of only the current one;
    // look then paints the one not in use transparent.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addLayout(stack);
    // Both texts keep their place, so the button keeps its width while it counts.
    const auto look = [](bool shown) {
        return QStringLiteral("QLabel { color: %1; font-size: 14pt; background: transparent; border: none; }")
            .arg(shown ? QLatin1String(LoginStyle::kAccent) : QLatin1String("transparent"));
    };
    for (QLabel *label : {send_, count_}) {
        label->setAlignment(Qt::AlignCenter);
        stack->addWidget(label);
    }
    send_->setStyleSheet(look(!running));
    count_->setStyleSheet(look(running));
    // Filled in before the first changed signal, so a button built in the middle of a countdown
    // starts with the right number: 42 remaining shows "( 42s )".
    count_->setText(QStringLiteral("( %1s )").arg(countdown->remaining()));
    connect(countdown, &LoginCountdown::changed, this,
            [this](int remaining) { count_->setText(QStringLiteral("( %1s )").arg(remaining)); });
    // Replaces the handler the countdown had, including the one LoginCodeForm's constructor sets.
    // The owner therefore has to pass an onFinish that also clears its counting flag.
    countdown->onFinish = std::move(onFinish);
}

void LoginSendCodeBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the button before release sends nothing, and neither does a click while
    // the countdown runs.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !running_ && onSend_)
        onSend_();
    LoginFrame::mouseReleaseEvent(event);
}

LoginCodeInput::LoginCodeInput(BNTextController *code, LoginCountdown *countdown, bool running,
                               std::function<void()> onChanged, std::function<void()> onSend,
                               std::function<void()> onFinish, QWidget *parent)
    : QWidget(parent), input_(new LoginInput(code, loginText("hint_code"), {}, std::move(onChanged), false, this)),
      button_(new LoginSendCodeBtn(countdown, running, std::move(onSend), std::move(onFinish), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch gives the input all the spare width, while the button keeps the width of its
    // texts.
    row->addWidget(input_, 1);
    row->addWidget(button_);
}
