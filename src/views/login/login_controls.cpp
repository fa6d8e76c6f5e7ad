#include "views/login/login_controls.h"

#include "app/utils/app_util.h"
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

QString LoginFrame::decoration(const QString &objectName)
{
    return QStringLiteral("#%1 { background: #F5F5F5; border: 1px solid #E5E5E5; border-radius: 5px; }")
        .arg(objectName);
}

LoginTextField::LoginTextField(BNTextController *text, Options options, QWidget *parent)
    : QWidget(parent), m_text(text), m_options(std::move(options)), m_edit(new QLineEdit(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setReadOnly(m_options.readOnly);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; "
                                         "font-size: 14pt; color: #333333; }"));
    if (m_options.maxLength)
        m_edit->setMaxLength(*m_options.maxLength);
    if (m_options.numeric)
        m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_edit->setText(m_text->text());
    row->addWidget(m_edit, 1);
    connect(m_edit, &QLineEdit::textEdited, this, &LoginTextField::onEdited);
    connect(m_text, &BNTextController::textChanged, this, [this](const QString &value) {
        if (m_edit->text() != value)
            m_edit->setText(value);
    });
    if (m_options.obscure) {
        row->addSpacing(10);
        m_eye = new QToolButton(this);
        m_eye->setObjectName(QStringLiteral("loginEye"));
        m_eye->setFixedSize(16, 16);
        m_eye->setIconSize({16, 16});
        m_eye->setAutoRaise(true);
        m_eye->setCursor(Qt::PointingHandCursor);
        row->addWidget(m_eye);
        connect(m_eye, &QToolButton::clicked, this, [this] { setHidden(!m_hidden); });
    }
    setHidden(m_options.obscure.value_or(false));
}

void LoginTextField::setHidden(bool hidden)
{
    m_hidden = hidden;
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // A read-only hidden text may not be copied out through the selection.
    m_edit->setContextMenuPolicy(hidden && m_options.readOnly ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    if (m_eye)
        m_eye->setIcon(QIcon(hidden ? QStringLiteral(":/assets/images/login_pwd_n.png")
                                    : QStringLiteral(":/assets/images/login_pwd_s.png")));
}

void LoginTextField::onEdited(const QString &typed)
{
    QString value = m_options.filter ? m_options.filter(typed) : typed;
    if (m_options.maxLength)
        value.truncate(*m_options.maxLength);
    if (value != typed) {
        const int cursor = int(qMin<qsizetype>(m_edit->cursorPosition(), value.size()));
        m_edit->setText(value);
        m_edit->setCursorPosition(cursor);
    }
    m_text->setText(value);
    if (m_options.onChanged)
        m_options.onChanged();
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
    m_field = new LoginTextField(text, std::move(options), this);
    boxRow(this, 12)->addWidget(m_field);
}

LoginPhoneInput::LoginPhoneInput(const QString &region, bool readOnly, BNTextController *phone,
                                 std::function<void()> onChanged, std::function<void(const QString &)> onRegion,
                                 QWidget *parent)
    : LoginFrame(parent), m_regionCode(region), m_readOnly(readOnly), m_onRegion(std::move(onRegion)),
      m_region(new QPushButton(region, this))
{
    QHBoxLayout *row = boxRow(this, 0);
    m_region->setObjectName(QStringLiteral("loginRegion"));
    m_region->setFlat(true);
    m_region->setLayoutDirection(Qt::RightToLeft);
    m_region->setIcon(QIcon(QStringLiteral(":/assets/images/arrow_down.png")));
    m_region->setIconSize({20, 20});
    m_region->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 10px; font-size: 14pt; "
                                           "color: #333333; }"));
    connect(m_region, &QPushButton::clicked, this, &LoginPhoneInput::onPre);
    row->addWidget(m_region);
    row->addSpacing(5);
    LoginTextField::Options options;
    options.hint = loginText("hint_phone");
    options.numeric = true;
    options.filter = &LoginPhoneInput::digitsOnly;
    options.onChanged = std::move(onChanged);
    if (region == QLatin1String("+86"))
        options.maxLength = int(kMainlandPhoneLength);
    options.readOnly = readOnly;
    m_field = new LoginTextField(phone, std::move(options), this);
    row->addWidget(m_field, 1);
}

QString LoginPhoneInput::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

void LoginPhoneInput::onPre()
{
    const QList<PhoneCountryBean> countries = AppUtil::all_phone_country;
    if (m_readOnly || countries.isEmpty())
        return;
    BNPickerOptions options;
    options.maxWidth = 300;
    options.targetContext = m_region;
    for (qsizetype at = 0; at < countries.size(); ++at) {
        if (countries.at(at).code == m_regionCode)
            options.selectedIndex = int(at);
    }
    const auto label = [](const PhoneCountryBean &country) { return country.title() + QStringLiteral("  ") + country.code; };
    BNDialogHelper::showSinglePickerDialog<PhoneCountryBean>(label, countries, std::move(options))
        .then(this, [onRegion = m_onRegion](std::optional<PhoneCountryBean> picked) {
            if (picked && onRegion)
                onRegion(picked->code);
        });
}

LoginSendCodeBtn::LoginSendCodeBtn(LoginCountdown *countdown, bool running, std::function<void()> onSend,
                                   std::function<void()> onFinish, QWidget *parent)
    : LoginFrame(parent), m_running(running), m_onSend(std::move(onSend)),
      m_send(new QLabel(LocaleTextUtil::text(QStringLiteral("hint_code_get")), this)), m_count(new QLabel(this))
{
    setFixedHeight(38);
    setCursor(running ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto *stack = new QStackedLayout;
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addLayout(stack);
    // Both texts keep their place, so the button keeps its width while it counts.
    const auto look = [](bool shown) {
        return QStringLiteral("QLabel { color: %1; font-size: 14pt; background: transparent; border: none; }")
            .arg(shown ? QLatin1String(LoginStyle::kAccent) : QLatin1String("transparent"));
    };
    for (QLabel *label : {m_send, m_count}) {
        label->setAlignment(Qt::AlignCenter);
        stack->addWidget(label);
    }
    m_send->setStyleSheet(look(!running));
    m_count->setStyleSheet(look(running));
    m_count->setText(QStringLiteral("( %1s )").arg(countdown->remaining()));
    connect(countdown, &LoginCountdown::changed, this,
            [this](int remaining) { m_count->setText(QStringLiteral("( %1s )").arg(remaining)); });
    countdown->onFinish = std::move(onFinish);
}

void LoginSendCodeBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_running && m_onSend)
        m_onSend();
    LoginFrame::mouseReleaseEvent(event);
}

LoginCodeInput::LoginCodeInput(BNTextController *code, LoginCountdown *countdown, bool running,
                               std::function<void()> onChanged, std::function<void()> onSend,
                               std::function<void()> onFinish, QWidget *parent)
    : QWidget(parent), m_input(new LoginInput(code, loginText("hint_code"), {}, std::move(onChanged), false, this)),
      m_button(new LoginSendCodeBtn(countdown, running, std::move(onSend), std::move(onFinish), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_input, 1);
    row->addWidget(m_button);
}
