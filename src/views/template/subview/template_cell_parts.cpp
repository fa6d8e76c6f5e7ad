#include "views/template/subview/template_cell_parts.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_palette.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace template_cell_parts {

namespace {

constexpr int kStatusIcon = 16;
constexpr int kTileInset = 8;
constexpr int kTileTitleLine = 33;
constexpr int kListTimeMinWidth = 140;

} // namespace

BNButton *checkBox(bool isCheck, int side, std::function<void()> onCheck)
{
    BNButtonOptions options;
    options.onTap = onCheck ? std::move(onCheck) : [] {};
    options.width = side == 16 ? 16 : 30;
    options.height = options.width;
    options.iconSize = QSize(16, 16);
    options.icon = AppImages::pixmap(isCheck ? QStringLiteral("check_square_s.png") : QStringLiteral("check_square_n.png"), 16);
    if (!isCheck)
        options.hoverIcon = AppImages::pixmap(QStringLiteral("check_square_hover.png"), 16);
    options.hoverColor = Qt::transparent;
    options.pressedColor = Qt::transparent;
    return new BNButton(std::move(options));
}

BNButton *moreButton(const std::function<void(QWidget *)> &onMore)
{
    BNButtonOptions options;
    options.width = 30;
    options.height = 30;
    options.cornerRadius = 4;
    options.iconSize = QSize(20, 20);
    options.icon = AppImages::pixmap(QStringLiteral("more_menu.png"), 20);
    // The button exists only after its options are given, so the tap reaches it through a shared slot.
    auto self = std::make_shared<QPointer<QWidget>>();
    options.onTap = [self, onMore] {
        if (onMore && *self)
            onMore(*self);
    };
    auto *more = new BNButton(std::move(options));
    *self = more;
    return more;
}

BNButton *defaultButton(bool isDefault, std::function<void()> onDefault)
{
    BNButtonOptions options;
    options.onTap = onDefault ? std::move(onDefault) : [] {};
    options.height = 20;
    // Inside the border, so that the caption keeps its distance from the outline.
    options.contentPadding = QMargins(8, 0, 8, 0);
    options.cornerRadius = 4;
    options.text = LocaleTextUtil::text(QStringLiteral("generic_def"));
    options.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
    options.fillColor = isDefault ? QColor::fromRgba(kBlue) : QColor(Qt::white);
    options.textStyle = BNTextStyle{isDefault ? QColor(Qt::white) : QColor::fromRgba(kBlue), 12, 400, std::nullopt};
    if (isDefault) {
        options.icon = AppImages::pixmap(QStringLiteral("check_gou.png"), 12, Qt::white);
        options.iconSize = QSize(12, 12);
        options.spacing = 3;
    }
    return new BNButton(std::move(options));
}

QString statusPicture(bool isLocalFile)
{
    return isLocalFile ? QStringLiteral("ic_local_pc.png") : QStringLiteral("ic_cloud_no.png");
}

QLabel *statusIcon(bool isLocalFile, const QString &tip)
{
    auto *icon = new QLabel;
    icon->setToolTip(tip);
    icon->setPixmap(AppImages::pixmap(statusPicture(isLocalFile), kStatusIcon));
    icon->setFixedSize(kStatusIcon, kStatusIcon);
    icon->setObjectName(statusPicture(isLocalFile));
    return icon;
}

ElidedLabel::ElidedLabel(QString text, QColor color, qreal size, QWidget *parent)
    : QLabel(parent), full_(std::move(text))
{
    setFont(BNTextStyle{color, size, 400, std::nullopt}.font());
    BNPalette::setTextColor(this, color);
    setText(full_);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
}

ElidedLabel *titleLabel(const QString &title)
{
    return new ElidedLabel(title, QColor::fromRgba(kTitleColor), 13);
}

ElidedLabel *timeLabel(const QString &time)
{
    return new ElidedLabel(time, QColor::fromRgba(kGrey), 12);
}

ElidedLabel *listTimeLabel(const QString &time)
{
    auto *label = timeLabel(time);
    label->setMinimumWidth(kListTimeMinWidth);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

QVBoxLayout *tileColumn(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, kTileInset);
    column->setSpacing(0);
    return column;
}

QHBoxLayout *addTileTitle(QVBoxLayout *column, const QString &title, QWidget *lead)
{
    auto *titleLine = new QWidget;
    titleLine->setFixedHeight(kTileTitleLine);
    auto *row = new QHBoxLayout(titleLine);
    row->setContentsMargins(kTileInset, 0, 0, 0);
    row->setSpacing(2);
    if (lead)
        row->addWidget(lead);
    row->addWidget(titleLabel(title), 1);
    column->addWidget(titleLine);
    return row;
}

void addTileLine(QVBoxLayout *column, QWidget *line)
{
    line->setContentsMargins(kTileInset, 0, 0, 0);
    column->addWidget(line);
}

} // namespace template_cell_parts
