#include "views/mine/mine_info_page.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/user_util.h"
#include "design/bn_network_image.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kGrey = "color: #8A8D93;";

QLabel *elided(const QString &text, QWidget *parent, bool grey = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (grey)
        label->setStyleSheet(QString::fromLatin1(kGrey));
    return label;
}

QLabel *semibold(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// A click anywhere on the avatar runs its action.
class ClickArea : public QWidget {
public:
    ClickArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QWidget *editableAvatar(const QString &address, std::function<void()> onTap, QWidget *parent)
{
    auto *area = new ClickArea(std::move(onTap), parent);
    area->setObjectName(QStringLiteral("mineInfoAvatar"));
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(mineAvatar(address, 44, 1, area), 0, 0, Qt::AlignCenter);
    auto *veil = new QLabel(area);
    veil->setFixedSize(44, 44);
    veil->setAlignment(Qt::AlignCenter);
    veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 51); border-radius: 22px;"));
    veil->setPixmap(QPixmap(mineImage(QStringLiteral("mine_info_avater.png")))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(veil, 0, 0, Qt::AlignCenter);
    return area;
}

} // namespace

MineInfoLeftBar::MineInfoLeftBar(Actions actions, QWidget *parent) : QWidget(parent)
{
    const UserProfileBean &profile = UserUtil::currentUser().profile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(mineHeading(loginText("mine_basic_info"), this));

    auto *avatarRow = new QHBoxLayout;
    avatarRow->setSpacing(12);
    m_avatar = editableAvatar(profile.avatar, actions.avatar, this);
    avatarRow->addWidget(m_avatar);
    auto *nick = new QVBoxLayout;
    nick->addWidget(semibold(loginText("mine_nick"), this));
    auto *nickname = elided(profile.nickname, this);
    nick->addWidget(nickname);
    avatarRow->addLayout(nick, 1);
    auto *edit = loginTextButton(loginText("generic_edit"), actions.nickname, this);
    avatarRow->addWidget(edit);
    column->addLayout(avatarRow);
    m_values.append({QStringLiteral("mine_nick"), nickname});
    m_links.append({QStringLiteral("mine_nick"), edit});

    const QString id = UserUtil::currentUser().id;
    auto *copy = new QPushButton(this);
    copy->setFlat(true);
    copy->setIcon(QIcon(mineImage(QStringLiteral("mine_info_copy.png"))));
    copy->setIconSize(QSize(16, 16));
    copy->setToolTip(loginText("generic_copy"));
    copy->setToolTipDuration(-1);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    connect(copy, &QPushButton::clicked, this, [id] { mineCopy(id); });
    addRow("mine_TWID", id, copy);
    addRow("mine_gender", profile.gender_name(), loginTextButton(loginText("generic_modify"), actions.gender, this));
    addRow("mine_birthday", profile.birthday, loginTextButton(loginText("generic_modify"), actions.birthday, this));
    addRow("mine_country_area", profile.area_name(), loginTextButton(loginText("generic_setting"), actions.area, this));
    addRow("mine_industry", profile.industry_name, loginTextButton(loginText("generic_setting"), actions.industry, this));
    column->addStretch(1);
}

void MineInfoLeftBar::addRow(const char *labelKey, const QString &value, QAbstractButton *link)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(new MineInfoLine(this));
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(semibold(loginText(labelKey), this));
    const bool unset = value.isEmpty();
    auto *shown = elided(unset ? loginText("generic_no_set") : value, this, unset);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    row->addWidget(link);
    column->addLayout(row);
    m_values.append({QString::fromLatin1(labelKey), shown});
    m_links.append({QString::fromLatin1(labelKey), link});
}

QString MineInfoLeftBar::value(const char *labelKey) const
{
    for (const auto &[key, label] : m_values) {
        if (key == QLatin1String(labelKey))
            return label->text();
    }
    return {};
}

QAbstractButton *MineInfoLeftBar::link(const char *labelKey) const
{
    for (const auto &[key, button] : m_links) {
        if (key == QLatin1String(labelKey))
            return button;
    }
    return nullptr;
}

MineInfoRightBar::MineInfoRightBar(const UserSetBean &setting, Actions actions, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(mineHeading(loginText("mine_account_info"), this));
    const auto bound = [](const QString &value) { return value.isEmpty() ? loginText("generic_bound_not") : value; };
    const auto modifyOrBind = [](const QString &value) {
        return loginText(value.isEmpty() ? "generic_bind" : "generic_modify");
    };
    addRow(QStringLiteral("mine_info_phone.png"), LocaleTextUtil::text(QStringLiteral("login_phone")),
           bound(setting.pnumber), loginTextButton(modifyOrBind(setting.pnumber), actions.phone, this));
    addRow(QStringLiteral("mine_info_email.png"), LocaleTextUtil::text(QStringLiteral("login_email")),
           bound(setting.email), loginTextButton(modifyOrBind(setting.email), actions.email, this));
    addRow(QStringLiteral("mine_info_pwd.png"), loginText("login_pwd"),
           loginText(setting.has_password ? "login_pwd_change" : "generic_no_set"),
           loginTextButton(loginText(setting.has_password ? "generic_modify" : "generic_setting"), actions.password, this));

    column->addWidget(mineHeading(loginText("mine_account_bind"), this));
    const auto third = [](const UserSetThirdBean &binding) {
        return binding.uuid.isEmpty() ? loginText("generic_bound_not") : binding.title();
    };
    addRow(QStringLiteral("mine_info_wechat.png"), loginText("login_wechat"), third(setting.wechat), nullptr);
    addRow(QStringLiteral("mine_info_apple.png"), loginText("login_apple"), third(setting.apple), nullptr);
    addRow(QStringLiteral("mine_info_google.png"), loginText("login_google"), third(setting.google), nullptr);
    column->addStretch(1);
}

void MineInfoRightBar::addRow(const QString &icon, const QString &title, const QString &value, QAbstractButton *link)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *picture = new QLabel(this);
    picture->setFixedSize(24, 24);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(mineImage(icon)));
    row->addWidget(picture);
    auto *name = semibold(title, this);
    name->setMinimumWidth(90);
    row->addWidget(name);
    auto *shown = elided(value, this);
    row->addWidget(shown, 1);
    if (link)
        row->addWidget(link);
    column->addLayout(row);
    column->addWidget(new MineInfoLine(this));
    m_values << shown;
    m_links << link;
}

QString MineInfoRightBar::value(int row) const
{
    return row >= 0 && row < m_values.size() ? m_values.at(row)->text() : QString();
}

QAbstractButton *MineInfoRightBar::link(int row) const
{
    return row >= 0 && row < m_links.size() ? m_links.at(row) : nullptr;
}

MineInfoPage::MineInfoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mineInfoPage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_info"), kSize.width(), kSize.height(), QMargins());
    m_columns = new QHBoxLayout;
    m_columns->setSpacing(0);
    body->addLayout(m_columns, 1);
    m_util.rebuildCallback = [this] { rebuild(); };
    rebuild();
    m_util.loadData();
}

MineInfoPage::~MineInfoPage()
{
    m_util.rebuildCallback = {};
}

void MineInfoPage::rebuild()
{
    // A rebuild may come from a click inside the old columns: they go once that click is over.
    while (QLayoutItem *item = m_columns->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_left = new MineInfoLeftBar({[this] { m_util.onAvatar(); }, [this] { m_util.onNick(); },
                                  [this] { m_util.onGender(); }, [this] { m_util.onDate(); },
                                  [this] { m_util.onArea(); }, [this] { m_util.onTrade(); }},
                                 this);
    m_right = new MineInfoRightBar(m_util.setting,
                                   {[this] { m_util.onPwd(); }, [this] { m_util.onBind(false); },
                                    [this] { m_util.onBind(true); }},
                                   this);
    auto *divider = new QFrame(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #EDEEF1;"));
    m_columns->addWidget(m_left, 1);
    m_columns->addWidget(divider);
    m_columns->addWidget(m_right, 1);
}
