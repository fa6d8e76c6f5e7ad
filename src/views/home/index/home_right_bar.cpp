#include "views/home/index/home_right_bar.h"

#include "app/utils/app_images.h"
#include "app/utils/app_services.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "design/bn_circle_border.h"
#include "design/bn_click.h"
#include "design/bn_network_image.h"
#include "design/design_translation.h"
#include "views/home/index/home_panes.h"
#include "views/home/index/home_right_bar_util.h"
#include "views/menus/menu_pictures.h"
#include "views/menus/menu_support.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSunSide = 36;
constexpr int kAvatarSide = 60;
constexpr int kAvatarRadius = 32;
constexpr int kBarHeight = 6;
constexpr QRgb kGrey = 0xFF919191;
constexpr QRgb kText = 0xFF111111;
constexpr QRgb kBorder = 0xFFE5E6EB;

QLabel *label(const QString &text, int pixelSize, QRgb color = kText, int weight = QFont::Normal)
{
    return menu_support::textLabel(text, pixelSize, QColor::fromRgba(color), weight);
}

QLabel *picture(const QPixmap &pixmap)
{
    auto *shown = new QLabel;
    shown->setPixmap(pixmap);
    shown->setFixedSize(pixmap.size());
    return shown;
}

} // namespace

HomeRightDayBar::HomeRightDayBar(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    today_ = label(LocaleUtil::marks().bracketed(DesignTranslation::tr("generic_today"), TimeUtil::now_weekDay()), 14);
    lines->addWidget(today_);
    date_ = label(TimeUtil::shownDate(TimeUtil::now().date()), 12, kGrey);
    lines->addWidget(date_);
    top->addLayout(lines, 1);
    top->addWidget(picture(MenuPictures::weatherSun(kSunSide)), 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(20);
    greeting_ = label(DesignTranslation::tr(HomeRightBarUtil::isAfternoon() ? "hint_greetings_pm" : "hint_greetings_am"), 14);
    greeting_->setWordWrap(true);
    column->addWidget(greeting_);
}

HomeRightUserBar::HomeRightUserBar(HomeRightBarUtil *util, bool quotaFollows, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 0, 12, quotaFollows ? 0 : 12);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    // Narrower sides than the top leave the caption "Anmelden/Registrieren" its room.
    column->setContentsMargins(12, 15, 12, 15);
    column->setSpacing(0);

    BNNetworkImageOptions options;
    options.width = kAvatarSide;
    options.height = kAvatarSide;
    options.placeholder = picture(MenuPictures::mineUser(kAvatarSide));
    options.errorView = picture(MenuPictures::mineUser(kAvatarSide));
    auto *image = new BNNetworkImage(util->avatar(), options);
    image->setFixedSize(kAvatarSide, kAvatarSide);
    auto *ring = new BNCircleBorder(2, kAvatarRadius, QColor::fromRgba(kBorder), Qt::white, image);
    ring->setFixedSize(2 * kAvatarRadius, 2 * kAvatarRadius);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(15);
    name_ = label(util->nameLine(), 16, kText, QFont::DemiBold);
    name_->setAlignment(Qt::AlignHCenter);
    column->addWidget(name_);
    column->addSpacing(6);
    id_ = label(util->idLine(), 12, kGrey);
    id_->setAlignment(Qt::AlignHCenter);
    column->addWidget(id_);

    BNClickOptions clickOptions;
    clickOptions.borderRadius = 8;
    click_ = new BNClick(inner, [util, ring] { util->onInfo(ring); }, clickOptions);
    outer->addWidget(click_);
}

HomeRightCloudBar::HomeRightCloudBar(qint64 total, qint64 limit, QWidget *parent)
    : QWidget(parent), total_(total), limit_(limit)
{
    // The caption takes two lines in these languages.
    const bool tall = LocaleUtil::isLocale({.isEsEs = true, .isPtPt = true, .isRuRu = true});
    setFixedHeight((tall ? 40 : 30) + 5 + 15);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 5, 15, 15 + kBarHeight);
    auto *text = label(LocaleUtil::marks().labelled(DesignTranslation::tr("mine_my_cloud").toHtmlEscaped(),
                                               QStringLiteral("<span style=\"color:%1\">%2</span>/%3"))
                           .arg(countColor().name())
                           .arg(total_)
                           .arg(limit_),
                       12);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    column->addWidget(text, 1, Qt::AlignTop);
}

QColor HomeRightCloudBar::countColor() const
{
    return QColor::fromRgba(full() ? kFullColor : kCountColor);
}

QColor HomeRightCloudBar::barColor() const
{
    return QColor::fromRgba(full() ? kFullColor : kBarColor);
}

void HomeRightCloudBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(15, height() - 15 - kBarHeight, width() - 30, kBarHeight);
    const qreal radius = kBarHeight / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBorder));
    painter.drawRoundedRect(track, radius, radius);
    const qreal share = limit_ > 0 ? std::clamp(qreal(total_) / qreal(limit_), 0.0, 1.0) : 0.0;
    if (share > 0) {
        painter.setBrush(barColor());
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * share, kBarHeight)), radius, radius);
    }
}

HomeRightAdBar::HomeRightAdBar(const QList<BannerBean> &banners, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    const int width = HomeRightBar::kWidth - 2 * 12 - 1;
    for (const BannerBean &banner : banners) {
        BNNetworkImageOptions options;
        options.width = width;
        auto *placeholder = new QLabel;
        placeholder->setPixmap(QPixmap(imageAdPlaceholder).scaledToWidth(width, Qt::SmoothTransformation));
        options.placeholder = placeholder;
        auto *failed = new QLabel;
        failed->setPixmap(QPixmap(imageAdPlaceholder).scaledToWidth(width, Qt::SmoothTransformation));
        options.errorView = failed;
        auto *image = new BNNetworkImage(banner.assets, options);
        BNClickOptions clickOptions;
        clickOptions.borderRadius = 8;
        const QString target = banner.path_to;
        auto *entry = new BNClick(image, [target] { menu_support::openWebAddress(target); }, clickOptions);
        entries_ << entry;
        column->addWidget(entry);
    }
    column->addStretch(1);
}

HomeRightBar::HomeRightBar(SignedInUser &user, EventBus &bus, QWidget *parent)
    : QWidget(parent), util_(new HomeRightBarUtil(user, bus, this))
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);
    rebuild();
    connect(&user, &SignedInUser::changed, this, &HomeRightBar::rebuildWhenShown);
}

HomeRightBar::~HomeRightBar()
{
    util_->dispose();
}

void HomeRightBar::install(const AppServices &services)
{
    HomePanes::installRightBar([&user = services.user, &bus = services.bus] { return new HomeRightBar(user, bus); });
}

void HomeRightBar::rebuildWhenShown()
{
    if (isVisible())
        rebuild();
    else
        stale_ = true;
}

void HomeRightBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // What changed while another tab was in front (a sign-in from an editor, an upload) shows now.
    if (stale_)
        rebuild();
    if (shown_)
        return;
    shown_ = true;
    util_->refresh = [this] { rebuildWhenShown(); };
    util_->loadConfig();
    util_->loadData();
}

// Every part is made with its texts, so a new language makes the parts again at once; the banners of the
// new language follow when the server answers.
void HomeRightBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void HomeRightBar::rebuild()
{
    stale_ = false;
    delete content_;
    content_ = new QWidget;
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    day_ = new HomeRightDayBar;
    column->addWidget(day_);
    cloud_ = nullptr;
    const std::optional<DocCountBean> &quota = FileUtil::lastDocCount;
    const bool quotaShown = HomeRightBarUtil::showUserCloud() && quota->limit_total >= 1;
    user_ = new HomeRightUserBar(util_, quotaShown);
    column->addWidget(user_);
    if (quotaShown) {
        cloud_ = new HomeRightCloudBar(quota->total, quota->limit_total);
        column->addWidget(cloud_);
    }
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    column->addWidget(divider);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    ads_ = new HomeRightAdBar(util_->banners);
    scroll->setWidget(ads_);
    column->addWidget(scroll, 1);
    layout()->addWidget(content_);
}

void HomeRightBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(kBorder));
}
