/*
 * Lays out the profile dialog in two columns and draws both again when the data behind them
 * changes. MineInfoPage owns the controller; the controller's callback, a change of the user and a
 * change of the area tree all lead to rebuild, which retires the old columns and makes new ones
 * from the current data. A click in a column runs an action that calls the controller. The columns
 * have no way to change a value once shown, so a new value appears only through another rebuild.
 */
#include "views/mine/mine_info_page.h"

#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/signed_in_user.h"
#include "design/bn_click.h"
#include "design/bn_network_image.h"
#include "design/bn_retire.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kGrey = "color: #8A8D93;";

// The Ignored policy and the minimum width of 1 keep the text's length out of the layout: a long
// value is cut at the label's edge instead of widening the column. Plain text format shows a
// nickname that contains tags as it was typed.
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

// The avatar and the veil share grid cell 0, 0, and the veil, added second, lies on top. Its alpha
// of 51 out of 255 darkens the picture by a fifth, and the radius of 22, half of 44, makes it a
// circle.
QWidget *editableAvatar(const QString &address, std::function<void()> onTap, QWidget *parent)
{
    auto *area = new QWidget;
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(mineAvatar(address, 44, 1, area), 0, 0, Qt::AlignCenter);
    auto *veil = new QLabel(area);
    veil->setFixedSize(44, 44);
    veil->setAlignment(Qt::AlignCenter);
    veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 51); border-radius: 22px;"));
    veil->setPixmap(QPixmap(mineImage(QStringLiteral("mine_info_avater.png")))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The veil covers the avatar, so it has to let mouse events through to what lies below.
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(veil, 0, 0, Qt::AlignCenter);
    // A click anywhere on the avatar runs its action.
    auto *click = new BNClick(area, std::move(onTap), {}, parent);
    click->setObjectName(QStringLiteral("mineInfoAvatar"));
    click->setCursor(Qt::PointingHandCursor);
    return click;
}

} // namespace

// The nickname row is built by hand because it shares its line with the avatar. The other rows go
// through addRow, which appends to the column, so the order of the calls is the order on screen.
MineInfoLeftBar::MineInfoLeftBar(const UserBean &user, const QList<AreaBean> &areas, Actions actions, QWidget *parent)
    : QWidget(parent)
{
    const UserProfileBean &profile = user.profile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(mineHeading(loginText("mine_basic_info"), this));

    auto *avatarRow = new QHBoxLayout;
    avatarRow->setSpacing(12);
    avatar_ = editableAvatar(profile.avatar, actions.avatar, this);
    avatarRow->addWidget(avatar_);
    auto *nick = new QVBoxLayout;
    nick->addWidget(semibold(loginText("mine_nick"), this));
    auto *nickname = elided(profile.nickname, this);
    nick->addWidget(nickname);
    avatarRow->addLayout(nick, 1);
    auto *edit = loginTextButton(loginText("generic_edit"), actions.nickname, this);
    avatarRow->addWidget(edit);
    column->addLayout(avatarRow);
    // Recorded as addRow does it, so that value and link find this row by its key too.
    values_.append({QStringLiteral("mine_nick"), nickname});
    links_.append({QStringLiteral("mine_nick"), edit});

    // The handler runs after the constructor has returned, when the user it was given may be gone,
    // so it holds its own copy of the id.
    const QString id = user.id;
    auto *copy = new QPushButton(this);
    copy->setFlat(true);
    copy->setIcon(QIcon(mineImage(QStringLiteral("mine_info_copy.png"))));
    copy->setIconSize(QSize(16, 16));
    copy->setToolTip(loginText("generic_copy"));
    copy->setToolTipDuration(-1);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    connect(copy, &QPushButton::clicked, this, [id] { mineCopy(id); });
    // The copy button stands where other rows have their link, so link("mine_TWID") returns it.
    addRow("mine_TWID", id, copy);
    addRow("mine_gender", profile.gender_name(), loginTextButton(loginText("generic_modify"), actions.gender, this));
    addRow("mine_birthday", profile.birthday, loginTextButton(loginText("generic_modify"), actions.birthday, this));
    addRow("mine_country_area", profile.area_name(areas), loginTextButton(loginText("generic_setting"), actions.area, this));
    addRow("mine_industry", profile.industry_name, loginTextButton(loginText("generic_setting"), actions.industry, this));
    column->addStretch(1);
}

void MineInfoLeftBar::addRow(const char *labelKey, const QString &value, QAbstractButton *link)
{
    // The cast relies on the constructor having set a QVBoxLayout before the first row is added.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(new MineInfoLine(this));
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(semibold(loginText(labelKey), this));
    // An empty value is drawn as a grey "generic_no_set" text, and value() then returns that text,
    // not an empty string.
    const bool unset = value.isEmpty();
    auto *shown = elided(unset ? loginText("generic_no_set") : value, this, unset);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    row->addWidget(link);
    column->addLayout(row);
    values_.append({QString::fromLatin1(labelKey), shown});
    links_.append({QString::fromLatin1(labelKey), link});
}

// A key without a row gives an empty string.
QString MineInfoLeftBar::value(const char *labelKey) const
{
    for (const auto &[key, label] : values_) {
        if (key == QLatin1String(labelKey))
            return label->text();
    }
    return {};
}

// A key without a row gives null, so callers have to check before using the button.
QAbstractButton *MineInfoLeftBar::link(const char *labelKey) const
{
    for (const auto &[key, button] : links_) {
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
    // This and the next helper test the same value, so text and link agree: an empty phone number
    // gives "generic_bound_not" beside "generic_bind", any other gives the number beside
    // "generic_modify".
    const auto bound = [](const QString &value) { return value.isEmpty() ? loginText("generic_bound_not") : value; };
    const auto modifyOrBind = [](const QString &value) {
        return loginText(value.isEmpty() ? "generic_bind" : "generic_modify");
    };
    addRow(QStringLiteral("mine_info_phone.png"), LocaleTextUtil::text(QStringLiteral("login_phone")),
           bound(setting.pnumber), loginTextButton(modifyOrBind(setting.pnumber), actions.phone, this));
    addRow(QStringLiteral("mine_info_email.png"), LocaleTextUtil::text(QStringLiteral("login_email")),
           bound(setting.email), loginTextButton(modifyOrBind(setting.email), actions.email, this));
    // Only has_password is read here; the row shows a fixed text in either case, never a password.
    addRow(QStringLiteral("mine_info_pwd.png"), loginText("login_pwd"),
           loginText(setting.has_password ? "login_pwd_change" : "generic_no_set"),
           loginTextButton(loginText(setting.has_password ? "generic_modify" : "generic_setting"), actions.password, this));

    column->addWidget(mineHeading(loginText("mine_account_bind"), this));
    // The uuid alone decides whether a service counts as bound; the title is only what is shown
    // for it.
    const auto third = [](const UserSetThirdBean &binding) {
        return binding.uuid.isEmpty() ? loginText("generic_bound_not") : binding.title();
    };
    // The three services are display only: they pass null for the link, so link(3) to link(5)
    // return null.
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
    // A null link is stored as well. This keeps both lists the same length, so a row number means
    // the same row in each.
    values_ << shown;
    links_ << link;
}

// Rows count from 0 and headings are not counted: value(2) is the password row, while value(-1)
// and value(6) are out of range and give an empty string.
QString MineInfoRightBar::value(int row) const
{
    return row >= 0 && row < values_.size() ? values_.at(row)->text() : QString();
}

// Null can mean a row without a link as well as a row that does not exist.
QAbstractButton *MineInfoRightBar::link(int row) const
{
    return row >= 0 && row < links_.size() ? links_.at(row) : nullptr;
}

MineInfoPage::MineInfoPage(SignedInUser &user, Catalogues &catalogues, QWidget *parent)
    : QWidget(parent), util_(user, catalogues)
{
    setObjectName(QStringLiteral("mineInfoPage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_info"), kSize.width(), kSize.height(), QMargins());
    columns_ = new QHBoxLayout;
    columns_->setSpacing(0);
    body->addLayout(columns_, 1);
    util_.rebuildCallback = [this] { rebuild(); };
    // Draws what is known already, before the load has answered; columns_ has to exist by now.
    rebuild();
    connect(&user, &SignedInUser::changed, this, &MineInfoPage::rebuild);
    // The area row names the profile's area from the area tree.
    connect(&catalogues, &Catalogues::changed, this, [this](Catalogues::Kind kind) {
        if (kind == Catalogues::Kind::areas)
            rebuild();
    });
    // Started last, so that the callback and the connections are in place for whatever the load
    // changes.
    util_.loadData();
}

MineInfoPage::~MineInfoPage()
{
    // util_ is destroyed only after this body. Emptying the callback, which captures the page,
    // keeps a late call from running rebuild on a page that is being torn down.
    util_.rebuildCallback = {};
}

void MineInfoPage::rebuild()
{
    // A rebuild may come from a click inside the old columns: they go once that click is over.
    while (QLayoutItem *item = columns_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            BNRetire::later(old);
        }
        // This frees only the layout's entry; the widget itself is still a child of the page and
        // is left to BNRetire.
        delete item;
    }
    // The actions match the struct's members by position: avatar, nickname, gender, birthday,
    // area, industry. They all have the same type, so two in the wrong order would still compile
    // and open the wrong editor.
    left_ = new MineInfoLeftBar(util_.user().user(), util_.catalogues().all_area.get(),
                                {[this] { util_.onAvatar(); }, [this] { util_.onNick(); },
                                  [this] { util_.onGender(); }, [this] { util_.onDate(); },
                                  [this] { util_.onArea(); }, [this] { util_.onTrade(); }},
                                 this);
    // The order here is password, phone, e-mail, which differs from the order of the rows. onBind
    // is given false for the phone and true for the e-mail.
    right_ = new MineInfoRightBar(util_.setting,
                                   {[this] { util_.onPwd(); }, [this] { util_.onBind(false); },
                                    [this] { util_.onBind(true); }},
                                   this);
    auto *divider = new QFrame(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #EDEEF1;"));
    // Equal stretch factors share the width beside the one-pixel divider evenly between the
    // columns.
    columns_->addWidget(left_, 1);
    columns_->addWidget(divider);
    columns_->addWidget(right_, 1);
}
