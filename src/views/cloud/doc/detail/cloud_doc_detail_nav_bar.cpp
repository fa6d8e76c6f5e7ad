#include "views/cloud/doc/detail/cloud_doc_detail_nav_bar.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "design/bn_button.h"
#include "views/main/app_images.h"
#include "views/scene/scene_style.h"
#include "app/utils/locale_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace {

constexpr QRgb kText = 0xFF262626;
constexpr QRgb kLine = 0xFFDEE0E3;
constexpr int kIconSide = 16;
constexpr int kBackSide = 20;
constexpr int kSheetBoxWidth = 160;
constexpr int kButtonHeight = 36;
constexpr int kNameMaxWidth = 320;
// What follows a caption in the bar: a full-width colon.

// One line of text cut with an ellipsis to the room the row leaves it.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QString text) : full_(std::move(text))
    {
        setMinimumWidth(40);
        setMaximumWidth(kNameMaxWidth);
        setToolTip(full_);
        setText(full_);
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(full_) + 2, QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, event->size().width()));
    }

private:
    QString full_;
};

QLabel *caption(const QString &key)
{
    auto *label = new QLabel(LocaleUtil::marks().caption(scene_style::text(key)));
    label->setStyleSheet(QStringLiteral("color: #262626; font-size: 14px;"));
    return label;
}

BNButton *accentButton(const QString &icon, const QString &key, std::function<void()> onTap)
{
    BNButtonOptions o;
    o.onTap = onTap ? std::move(onTap) : [] {};
    o.fillColor = QColor::fromRgba(scene_style::kBlue);
    o.minSize = QSize(0, kButtonHeight);
    o.maxSize = QSize(QWIDGETSIZE_MAX, kButtonHeight + 12);
    o.cornerRadius = 4;
    o.padding = QMargins(12, 2, 12, 2);
    o.icon = AppImages::pixmap(icon, kIconSide);
    o.iconSize = QSize(kIconSide, kIconSide);
    o.spacing = 6;
    // The language text store breaks some of these texts into lines; the button lays out line separators.
    o.text = scene_style::text(key).replace(u'\n', QChar::LineSeparator);
    o.maxLines = 2;
    o.textStyle = BNTextStyle{Qt::white, 13, 400, std::nullopt};
    o.cursor = Qt::PointingHandCursor;
    return new BNButton(std::move(o));
}

} // namespace

CloudDocDetailNavBar::CloudDocDetailNavBar(CloudDocDetailNavBarArgs args, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 20, 1);
    row->setSpacing(8);

    BNButtonOptions back;
    back.onTap = args.onBack;
    back.width = kBackSide + 12;
    back.height = kBackSide + 12;
    back.cornerRadius = 4;
    back.icon = AppImages::pixmap(QStringLiteral("nav/nav_return.png"), kBackSide);
    back.iconSize = QSize(kBackSide, kBackSide);
    back.cursor = Qt::PointingHandCursor;
    back_ = new BNButton(std::move(back));
    scene_style::attachTooltip(back_, QStringLiteral("generic_back"));
    row->addWidget(back_);

    row->addWidget(caption(QStringLiteral("last_data_import_data_source")));
    if (!args.iconName.isEmpty()) {
        auto *icon = new QLabel;
        icon->setPixmap(AppImages::pixmap(args.iconName, kIconSide));
        row->addWidget(icon);
    }
    name_ = new ElidedLabel(args.name);
    name_->setStyleSheet(QStringLiteral("color: #262626; font-size: 14px;"));
    row->addWidget(name_, 0);

    if (args.showSheet) {
        row->addSpacing(16);
        row->addWidget(caption(QStringLiteral("last_data_import_sheet")));
        BNButtonOptions box;
        box.width = kSheetBoxWidth;
        box.height = 28;
        box.cornerRadius = 4;
        box.fillColor = QColor(Qt::white);
        box.border = BNBorderSide{1, QColor::fromRgba(kLine)};
        box.padding = QMargins(8, 0, 8, 0);
        box.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        box.text = args.sheetName;
        box.textStyle = BNTextStyle{QColor::fromRgba(kText), 14, 400, std::nullopt};
        box.maxLines = 1;
        box.textFills = true;
        box.icon = AppImages::pixmap(QStringLiteral("arrow_data_down.png"), 12);
        box.iconSize = QSize(12, 12);
        box.iconFirst = false;
        box.spacing = 6;
        box.cursor = Qt::PointingHandCursor;
        box.onTap = [] {}; // the tap is heard below, where the box itself is known
        sheet_ = new BNButton(std::move(box));
        BNButton *sheet = sheet_;
        connect(sheet_, &BNButton::tapped, this, [sheet, onSubTitle = std::move(args.onSubTitle)] {
            if (onSubTitle)
                onSubTitle(sheet);
        });
        row->addWidget(sheet_);
    }
    row->addStretch(1);

    add_ = accentButton(QStringLiteral("cloud_template_add.png"), QStringLiteral("hint_template_import_new"),
                         std::move(args.onTemplateAdd));
    row->addWidget(add_);
    check_ = accentButton(QStringLiteral("cloud_template_check.png"), QStringLiteral("hint_template_import_check"),
                           std::move(args.onTemplateCheck));
    row->addWidget(check_);
}

void CloudDocDetailNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(kLine));
}
