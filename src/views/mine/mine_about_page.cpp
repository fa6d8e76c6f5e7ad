#include "views/mine/mine_about_page.h"

#include "app/app_version.h"
#include "app/utils/app_update.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/launch_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_clock.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"
#include "app/utils/locale_util.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kGreyLink = "QPushButton { border: none; color: #8A8D93; font-size: 12pt; "
                                  "text-decoration: underline; }";

// Runs its action once the press has lasted long enough; a shorter click does nothing.
class LongPressArea : public QLabel {
public:
    LongPressArea(std::function<void()> onLongPress, QWidget *parent)
        : QLabel(parent), onLongPress_(std::move(onLongPress))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int press = ++press_;
        down_ = true;
        QPointer<LongPressArea> self(this);
        DesignClock::current().singleShot(MineAboutPage::kLongPressMs, this, [self, press] {
            if (self && self->down_ && self->press_ == press && self->onLongPress_)
                self->onLongPress_();
        });
    }
    void mouseReleaseEvent(QMouseEvent *) override { down_ = false; }

private:
    std::function<void()> onLongPress_;
    bool down_ = false;
    int press_ = 0;
};

QPushButton *contactRow(const char *labelKey, const QString &value, QWidget *parent)
{
    auto *row = new QPushButton(LocaleUtil::marks().labelled(loginText(labelKey), value), parent);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setToolTip(loginText("generic_copy"));
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    QObject::connect(row, &QPushButton::clicked, row, [value] { mineCopy(value); });
    return row;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedSize(1, 12);
    line->setStyleSheet(QStringLiteral("background: #C9CDD4;"));
    return line;
}

} // namespace

QString MineAboutPage::supportPhone()
{
    return CacheHelper::getString(QLatin1String(KEY_SUPPORT_PHONE)).value_or(QString::fromLatin1(kSupportPhone));
}

QString MineAboutPage::supportEmail()
{
    return CacheHelper::getString(QLatin1String(KEY_SUPPORT_EMAIL)).value_or(QString::fromLatin1(kSupportEmail));
}

QString MineAboutPage::linkText(const QString &text)
{
    QString plain = text;
    return plain.remove(u'《').remove(u'》');
}

QFuture<void> MineAboutPage::onUpdateCheck()
{
    return AppUpdate::check(false, false).then(QCoreApplication::instance(), [](AppUpdate::Result check) {
        if (check == AppUpdate::Result::shown)
            return;
        BNMessageAlertOptions options;
        options.hideNegative = true;
        options.title = loginText("generic_tip");
        BNDialogHelper::showMessageAlertDialog(loginText("dialog_app_latest").arg(loginText("app_name")),
                                               loginText("generic_i_known"), options);
    });
}

MineAboutPage::MineAboutPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mineAboutPage"));
    constexpr int kSide = 32;
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_about"), kWidth, 0, QMargins(kSide, 24, kSide, 24));
    body->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    auto *logo = new LongPressArea([] { showHostDialog(); }, this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    logo->setFixedSize(80, 80);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(mineImage(QStringLiteral("app/app_logo_about.png"))));
    logo_ = logo;
    header->addWidget(logo);
    auto *names = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    auto *name = new QLabel(loginText("app_name"), this);
    name->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 600;"));
    nameRow->addWidget(name);
    auto *blank = new LongPressArea([] { showPrintDebugDialog(); }, this);
    blank->setObjectName(QStringLiteral("aboutNameSpace"));
    blank->setFixedSize(30, 20);
    nameSpace_ = blank;
    nameRow->addWidget(blank);
    nameRow->addStretch(1);
    names->addLayout(nameRow);
    auto *slogan = new QLabel(loginText("app_slogan"), this);
    slogan->setStyleSheet(QStringLiteral("font-size: 14pt; color: #8A8D93;"));
    slogan->setWordWrap(true);
    names->addWidget(slogan);
    header->addLayout(names, 1);
    body->addLayout(header);

    auto *version = new QHBoxLayout;
    version->setSpacing(8);
    version->addWidget(new QLabel(LocaleUtil::marks().labelled(loginText("mine_current_version"),
                                                            QStringLiteral("V") + QString::fromLatin1(AppVersion::text)),
                                  this));
    version->addWidget(separator(this));
    auto *update = loginTextButton(loginText("dialog_version_update_check"), [] { onUpdateCheck(); }, this);
    update_ = update;
    version->addWidget(update);
    version->addStretch(1);
    body->addLayout(version);

    phone_ = contactRow("mine_customer_service", supportPhone(), this);
    email_ = contactRow("mine_mail", supportEmail(), this);
    body->addWidget(phone_);
    body->addWidget(email_);

    auto *service = new QLabel(loginText("app_service_support"), this);
    service->setWordWrap(true);
    service->setStyleSheet(QStringLiteral("font-size: 12pt; color: #8A8D93;"));
    body->addWidget(service);

    auto *privacy = new QPushButton(linkText(loginText("hint_login_agree2")), this);
    auto *agreement = new QPushButton(linkText(loginText("hint_login_agree4")), this);
    for (QPushButton *link : {privacy, agreement}) {
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QString::fromLatin1(kGreyLink));
        link->ensurePolished();
    }
    connect(privacy, &QPushButton::clicked, this, [] { LaunchUtil::openPrivacyPolicy(); });
    connect(agreement, &QPushButton::clicked, this, [] { LaunchUtil::openUserAgreement(); });
    privacy_ = privacy;
    agreement_ = agreement;
    // Side by side where both fit the page, else one under the other (the longer languages).
    constexpr int kLinkGap = 8;
    const int room = kWidth - 2 * kSide;
    if (privacy->sizeHint().width() + agreement->sizeHint().width() + 2 * kLinkGap + 1 <= room) {
        auto *links = new QHBoxLayout;
        links->setSpacing(kLinkGap);
        links->addWidget(privacy);
        links->addWidget(separator(this));
        links->addWidget(agreement);
        links->addStretch(1);
        body->addLayout(links);
    } else {
        auto *links = new QVBoxLayout;
        links->setSpacing(kLinkGap / 2);
        links->addWidget(privacy, 0, Qt::AlignLeft);
        links->addWidget(agreement, 0, Qt::AlignLeft);
        body->addLayout(links);
    }
}
