#include "views/home/index/home_nav_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_language_change.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
#include "views/home/index/home_nav_bottom_bar.h"
#include "views/home/index/home_nav_red_dot.h"
#include "views/home/index/home_panes.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kPaneBackground = 0xFFF2F3F5;
constexpr QRgb kHeadingGrey = 0xFF86909C;
constexpr int kSideMargin = 12;
constexpr int kButtonIconSide = 16;

struct Entry {
    const char *titleKey;
    const char *picture; // "home_menu_<picture>_n.png" and "..._s.png"
    AppFun fun;
};

// In pane order; the product-label entry shows only in zh_CN. Titles come through the per-locale adjusted
// texts, which re-word some of them.
constexpr Entry kEntries[] = {
    {"template_recently_used", "recently", AppFun::template_local},
    {"template_net", "cloud", AppFun::template_net},
    {"template_scene", "menu", AppFun::scene},
    {"print_pdf", "pdf", AppFun::pdf},
    {"print_fill", "fill", AppFun::fill},
    {"print_commodity_label", "commodity", AppFun::scan_fill},
    {"print_scan_gun", "gun", AppFun::scan_gun},
    {"mine_feedback", "feedback", AppFun::feedback},
    {"print_records", "print_setting", AppFun::print_record},
};

bool isZhCn()
{
    return LocaleUtil::getLocaleCode() == QLatin1String("zh_CN");
}

BNButton *headerButton(const char *key, const char *icon, bool filled, std::function<void()> onTap)
{
    BNButtonOptions o;
    o.onTap = std::move(onTap);
    o.height = HomeNavBar::kButtonHeight;
    o.margin = QMargins(kSideMargin, 0, kSideMargin, 0);
    o.cornerRadius = 6;
    o.text = LocaleTextUtil::text(QLatin1String(key));
    o.textStyle = BNTextStyle{filled ? QColor(Qt::white) : QColor::fromRgba(kBlue), 14, 400, std::nullopt};
    o.icon = AppImages::pixmap(QLatin1String(icon), kButtonIconSide);
    o.iconSize = QSize(kButtonIconSide, kButtonIconSide);
    o.spacing = 6;
    if (filled)
        o.fillColor = QColor::fromRgba(kBlue);
    else {
        o.fillColor = QColor(Qt::white);
        o.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
    }
    o.cursor = Qt::PointingHandCursor;
    auto *button = new BNButton(o);
    BNLanguageChange::watch(button, [button, key] { button->setText(LocaleTextUtil::text(QLatin1String(key))); });
    return button;
}

} // namespace

QList<HomeNavPaneItem> HomeNavBar::items()
{
    QList<HomeNavPaneItem> list;
    for (const Entry &entry : kEntries) {
        if (entry.fun == AppFun::scan_fill && !isZhCn())
            continue;
        const QString key = QLatin1String(entry.titleKey);
        const QString picture = QStringLiteral("home_menu_") + QLatin1String(entry.picture);
        HomeNavPaneItem item;
        item.title = LocaleTextUtil::text(key);
        item.icon = picture + QStringLiteral("_n.png");
        item.selectedIcon = picture + QStringLiteral("_s.png");
        item.fun = entry.fun;
        item.feedback = entry.fun == AppFun::feedback;
        list << item;
    }
    return list;
}

HomeNavBar::HomeNavBar(HomeNavBarOptions options, EventBus &bus, QWidget *parent) : QWidget(parent), bus_(bus)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *pane = new QWidget(this);
    pane->setFixedWidth(kPaneWidth);
    BNPalette::fill(pane, QColor::fromRgba(kPaneBackground));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(pane);
    header_->setFixedHeight(kHeaderHeight);
    header_->setFocusPolicy(Qt::StrongFocus);
    auto *headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(0, 12, 0, 12);
    headerColumn->setSpacing(8);
    createButton_ = headerButton("generic_create_new", "home_btn_add.png", true, [this] {
        if (options_.onCreate)
            options_.onCreate();
    });
    openButton_ = headerButton("generic_open", "home_btn_unpack.png", false, [this] {
        if (options_.onOpen)
            options_.onOpen();
    });
    headerColumn->addWidget(createButton_);
    headerColumn->addWidget(openButton_);
    auto *openKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), header_);
    openKeys->setContext(Qt::WidgetWithChildrenShortcut);
    openKeys->setAutoRepeat(false);
    connect(openKeys, &QShortcut::activated, this, [this] {
        if (options_.onOpen)
            options_.onOpen();
    });
    column->addWidget(header_);

    auto *entryArea = new QWidget(pane);
    entryLayout_ = new QVBoxLayout(entryArea);
    entryLayout_->setContentsMargins(8, 0, 8, 0);
    entryLayout_->setSpacing(4);
    column->addWidget(entryArea);
    column->addStretch(1);
    column->addWidget(new HomeNavBottomBar(
        [this](AppFun fun) {
            if (options_.onFooter)
                options_.onFooter(fun);
        },
        pane));
    row->addWidget(pane);

    panes_ = new QStackedWidget(this);
    panes_->setObjectName(QStringLiteral("homePanes"));
    panes_->setStyleSheet(QStringLiteral("QStackedWidget#homePanes { background: white; border-top-left-radius: %1px; }")
                              .arg(kCornerRadius));
    row->addWidget(panes_, 1);

    setOptions(std::move(options));
}

void HomeNavBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    header_->setFocus(Qt::OtherFocusReason);
}

QWidget *HomeNavBar::separator()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    BNPalette::fill(line, QColor::fromRgba(0xFFE5E6EB));
    return line;
}

void HomeNavBar::setOptions(HomeNavBarOptions options)
{
    options_ = std::move(options);
    buildEntries();
    showPane();
}

void HomeNavBar::buildEntries()
{
    for (QWidget *old : entries_ + decorations_) {
        BNRetire::later(old); // the pressed entry may be the one that got us here
    }
    entries_.clear();
    decorations_.clear();
    const QList<HomeNavPaneItem> list = items();
    for (int position = 0; position < list.size(); ++position) {
        const HomeNavPaneItem &item = list[position];
        if (item.fun == AppFun::pdf) {
            decorations_ << separator();
            entryLayout_->addWidget(decorations_.back());
        } else if (item.fun == AppFun::feedback) {
            decorations_ << separator();
            entryLayout_->addWidget(decorations_.back());
            auto *heading = new QLabel(LocaleTextUtil::text(QStringLiteral("mine_other_features")));
            heading->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding: 4px 12px;")
                                       .arg(QColor::fromRgba(kHeadingGrey).name()));
            decorations_ << heading;
            entryLayout_->addWidget(heading);
        }
        QWidget *entry = item.build(position == options_.index, [this, position, fun = item.fun] {
            if (options_.onPaneChanged) {
                const auto changed = options_.onPaneChanged;
                changed(position, fun);
            }
        });
        if (item.feedback)
            entry = new HomeNavRedDot(entry, bus_);
        entries_ << entry;
        entryLayout_->addWidget(entry);
    }
}

void HomeNavBar::showPane()
{
    const QList<HomeNavPaneItem> list = items();
    if (options_.index < 0 || options_.index >= list.size())
        return;
    HomePaneArgs args;
    args.fun = list[options_.index].fun;
    if (args.fun == AppFun::pdf)
        args.templateBean = options_.pdfTemplate;
    else if (args.fun == AppFun::fill)
        args.templateBean = options_.fillTemplate;
    else if (args.fun == AppFun::template_net)
        args.cloudIndex = options_.cloudIndex;
    QPointer<QWidget> &page = paneByFun_[args.fun];
    QWidget *built = HomePanes::build(args, page);
    if (built != page) {
        if (page) {
            panes_->removeWidget(page);
            page->deleteLater();
        }
        page = built;
        panes_->addWidget(built);
    }
    panes_->setCurrentWidget(built);
}

QWidget *HomeNavBar::currentPane() const
{
    return panes_->currentWidget();
}
