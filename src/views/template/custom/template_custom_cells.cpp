#include "views/template/custom/template_custom_cells.h"

#include "app/utils/app_color.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_click.h"
#include "design/bn_icons.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/template/custom/template_custom_input.h"
#include "views/template/custom/template_custom_left_bar.h"
#include "views/template/custom/template_custom_util.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr QRgb kLabelColor = 0xFF333333;
constexpr QRgb kGreyColor = 0xFF999999;
constexpr QRgb kBorderColor = 0xFFDEE0E3;
constexpr QRgb kFocusColor = 0xFF3370FF;
constexpr int kBoxHeight = 32;
constexpr int kHalfSpacing = 16;
constexpr int kLengthMmMaxLength = 3;
constexpr int kLengthInchMaxLength = 5;
constexpr int kGapMmMaxLength = 2;
constexpr int kGapInchMaxLength = 4;
constexpr int kColumnMaxLength = 2;

QLabel *label(const QString &text, int size = 14, QRgb color = kLabelColor)
{
    auto *shown = new QLabel(text);
    shown->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(QColor::fromRgba(color).name()).arg(size));
    return shown;
}

QLabel *picture(const QString &path, int side)
{
    auto *shown = new QLabel;
    shown->setPixmap(QPixmap(path));
    shown->setFixedSize(side, side);
    shown->setScaledContents(true);
    return shown;
}

// A rounded box with a thin border, optionally dotted or lit.
class FrameBox : public QWidget {
public:
    explicit FrameBox(QWidget *parent = nullptr) : QWidget(parent) {}
    bool dotted = false;
    bool lit = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
        painter.fillPath(frame, Qt::white);
        QPen pen(QColor::fromRgba(lit ? kFocusColor : kBorderColor), 1);
        if (dotted)
            pen.setStyle(Qt::DashLine);
        if (lit) {
            // The glow of a focused box.
            QPen glow(QColor(0x33, 0x70, 0xFF, 50), 3);
            painter.setPen(glow);
            painter.drawPath(frame);
        }
        painter.setPen(pen);
        painter.drawPath(frame);
    }
};

// One line cut with an ellipsis to the width it is given; text() keeps the whole text.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {10, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor::fromRgba(kLabelColor));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

QHBoxLayout *row(QWidget *owner, int spacing = 0)
{
    auto *line = new QHBoxLayout(owner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

BNClick *boxClick(QWidget *content, std::function<void()> onTap, bool dotted = false)
{
    auto *box = new FrameBox;
    box->dotted = dotted;
    box->setFixedHeight(kBoxHeight);
    auto *line = row(box, 6);
    line->setContentsMargins(10, 0, 10, 0);
    line->addWidget(content, 1);
    auto *click = new BNClick(box, std::move(onTap), BNClickOptions{5, std::nullopt, std::nullopt});
    click->setCursor(Qt::PointingHandCursor);
    return click;
}

QString lengthHint(double max)
{
    return LocaleUtil::marks().hint(LocaleTextUtil::text("hint_template_custom_column_space") + QLatin1Char(' ') +
                                    UnitUtil::decimal0(max) + UnitUtil::localName());
}

} // namespace

// --- title ---

TemplateCustomTitleCell::TemplateCustomTitleCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), box_(new FrameBox), hasText_(!util->titleController->text().isEmpty())
{
    auto *line = row(this, 12);
    line->addWidget(label(LocaleTextUtil::text("template_name")));
    box_->setFixedHeight(kBoxHeight);
    BNTextField::Options options;
    options.controller = util->titleController;
    options.maxLength = kMaxLength;
    options.hint = LocaleTextUtil::text("hint_rename");
    options.textStyle.size = 14;
    field_ = new BNTextField(options);
    if (field_->lineEdit())
        field_->lineEdit()->installEventFilter(this);
    auto *cancel = new QLabel;
    cancel->setPixmap(BNIcons::cancel(16));
    clear_ = new BNClick(cancel, [util] { util->titleController->setText(QString()); });
    clear_->setCursor(Qt::PointingHandCursor);
    auto *inside = row(box_, 6);
    inside->setContentsMargins(10, 0, 8, 0);
    inside->addWidget(field_, 1);
    inside->addWidget(clear_);
    line->addWidget(box_, 1);
    // Only the flip between empty and not empty changes what the cell shows.
    connect(util->titleController, &BNTextController::textChanged, this, [this](const QString &text) {
        if (hasText_ != !text.isEmpty()) {
            hasText_ = !text.isEmpty();
            refreshBox();
        }
    });
    refreshBox();
}

bool TemplateCustomTitleCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        focused_ = event->type() == QEvent::FocusIn;
        refreshBox();
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateCustomTitleCell::refreshBox()
{
    clear_->setVisible(hasText_);
    static_cast<FrameBox *>(box_)->lit = focused_;
    box_->update();
}

// --- size selector ---

TemplateCustomTypeCell::TemplateCustomTypeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), util_(util)
{
    auto *line = row(this, 12);
    line->addWidget(label(LocaleTextUtil::text("template_size")));
    const auto content = [](QLabel *text) {
        auto *holder = new QWidget;
        auto *inside = row(holder, 6);
        inside->addWidget(text, 1);
        inside->addWidget(picture(QStringLiteral(":/assets/images/arrow_data_down.png"), 12));
        return holder;
    };
    menuText_ = label(QString());
    menuBox_ = boxClick(content(menuText_), [this] { util_->onCustom(menuBox_); });
    menuBox_->setFixedWidth(kMenuWidth);
    presetText_ = label(QString());
    presetBox_ = boxClick(content(presetText_), [this] { util_->onCustomSize(presetBox_); });
    line->addWidget(menuBox_);
    line->addWidget(presetBox_, 1);
    line->addStretch();
    refresh();
}

void TemplateCustomTypeCell::refresh()
{
    menuText_->setText(util_->menus.value(util_->menuIndex).title);
    presetText_->setText(TemplateCustomLeftBar::customSizeStr(*util_));
    presetBox_->setVisible(util_->menuIndex != TemplateCustomUtil::customizeMenu);
}

QString TemplateCustomTypeCell::menuText() const
{
    return menuText_->text();
}

QString TemplateCustomTypeCell::presetText() const
{
    return presetBox_->isVisibleTo(this) ? presetText_->text() : QString();
}

// --- sizes ---

TemplateCustomSizeCell::TemplateCustomSizeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), util_(util)
{
    const TemplateCustomUtil::NumberField field = TemplateCustomUtil::lengthField();
    const auto input = [&](BNTextController *controller, const char *title) {
        return new TemplateCustomInput(field.min, field.max, kLengthInchMaxLength, kLengthMmMaxLength, controller,
                                       LocaleTextUtil::text(title), lengthHint(field.max), [util] { util->onChange(); });
    };
    width_ = input(util->widthController, "generic_width");
    height_ = input(util->heightController, "generic_height");
    diameter_ = input(util->diameterController, "generic_diameter");
    empty_ = new QWidget;
    auto *line = row(this, kHalfSpacing);
    for (QWidget *half : {static_cast<QWidget *>(width_), static_cast<QWidget *>(height_),
                          static_cast<QWidget *>(diameter_), empty_})
        line->addWidget(half, 1);
    refresh();
}

void TemplateCustomSizeCell::refresh()
{
    const bool circle = util_->type == 1;
    width_->setVisible(!circle);
    height_->setVisible(!circle);
    diameter_->setVisible(circle);
    empty_->setVisible(circle);
}

// --- shape ---

TemplateCustomShapeCell::TemplateCustomShapeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), util_(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label(LocaleTextUtil::text("template_shape")));
    auto *choices = new QHBoxLayout;
    choices->setSpacing(24);
    const char *names[] = {"generic_rectangle", "generic_circle"};
    for (int shape = 0; shape < 2; ++shape) {
        auto *content = new QWidget;
        auto *inside = row(content, 6);
        checks_[shape] = picture(QString(), 16);
        inside->addWidget(checks_[shape]);
        inside->addWidget(label(LocaleTextUtil::text(names[shape])));
        auto *click = new BNClick(content, [this, shape] { util_->changeType(shape); });
        click->setCursor(Qt::PointingHandCursor);
        choices->addWidget(click);
    }
    choices->addStretch();
    column->addLayout(choices);
    refresh();
}

void TemplateCustomShapeCell::refresh()
{
    for (int shape = 0; shape < 2; ++shape)
        checks_[shape]->setPixmap(QPixmap(util_->type == shape ? QStringLiteral(":/assets/images/check_circle_s.png")
                                                                 : QStringLiteral(":/assets/images/check_circle_n.png")));
}

// --- columns ---

TemplateCustomColumnCell::TemplateCustomColumnCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), util_(util)
{
    const TemplateCustomUtil::NumberField count = TemplateCustomUtil::columnField();
    const QString countHint = LocaleUtil::marks().hint(LocaleTextUtil::text("hint_template_custom_column0") + QLatin1Char(' ') +
                                                       QString::number(qint64(count.max)) + QLatin1Char(' ') +
                                                       LocaleTextUtil::text("hint_template_custom_column1"));
    count_ = new TemplateCustomInputInt(qint64(count.min), qint64(count.max), false, LocaleTextUtil::text("template_column"), countHint,
                                         kColumnMaxLength, util->columnController, [util] { util->onChange(); });
    const TemplateCustomUtil::NumberField gap = TemplateCustomUtil::gapField();
    const QString gapHint = LocaleUtil::marks().hint(LocaleTextUtil::text("hint_template_custom_column_space") +
                                                     QLatin1Char(' ') + UnitUtil::localUnitString());
    // The gap does not show in the preview, so its changes rebuild nothing.
    gap_ = new TemplateCustomInput(gap.min, gap.max, kGapInchMaxLength, kGapMmMaxLength, util->gapController,
                                    LocaleTextUtil::text("template_column_space"), gapHint, {});
    empty_ = new QWidget;
    auto *line = row(this, kHalfSpacing);
    line->addWidget(count_, 1);
    line->addWidget(gap_, 1);
    line->addWidget(empty_, 1);
    refresh();
}

void TemplateCustomColumnCell::refresh()
{
    const bool gap = TemplateCustomInputState::wholeReading(util_->columnController->text()) >= 2;
    gap_->setVisible(gap);
    empty_->setVisible(!gap);
}

// --- background ---

TemplateCustomBgCell::TemplateCustomBgCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), util_(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("<span style=\"color:#333333\">%1</span><span style=\"color:#999999\"> (%2)</span>")
                                 .arg(LocaleTextUtil::text("template_background").toHtmlEscaped(),
                                      LocaleTextUtil::text("hint_template_background_tip").toHtmlEscaped()));
    title->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(title);

    auto *halves = new QHBoxLayout;
    halves->setSpacing(kHalfSpacing);
    auto *chipContent = new QWidget;
    auto *chipLine = row(chipContent, 8);
    swatch_ = new QWidget;
    swatch_->setFixedSize(16, 16);
    colorText_ = label(QString());
    chipLine->addWidget(swatch_);
    chipLine->addWidget(colorText_, 1);
    chip_ = boxClick(chipContent, [this] { util_->onBgColor(chip_); });
    halves->addWidget(chip_, 1);
    imageHolder_ = new QWidget;
    imageHolder_->setFixedHeight(kBoxHeight);
    row(imageHolder_);
    halves->addWidget(imageHolder_, 1);
    column->addLayout(halves);
    refresh();
}

void TemplateCustomBgCell::refresh()
{
    const QColor color = QColor::fromRgba(AppColor::tryColorHex(util_->backgroundColor).value_or(0xFFFFFFFF));
    swatch_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #C4C6CC;").arg(color.name(QColor::HexArgb)));
    colorText_->setText(colorText());

    auto *line = static_cast<QHBoxLayout *>(imageHolder_->layout());
    // The box being replaced may be the one whose tap led here, so it goes once the tap is over.
    while (QLayoutItem *item = line->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            BNRetire::later(old);
        }
        delete item;
    }
    if (util_->backgroundImage.isEmpty()) {
        auto *content = new QWidget;
        auto *inside = row(content, 6);
        inside->addStretch();
        inside->addWidget(picture(QStringLiteral(":/assets/images/arrow_+.png"), 14));
        auto *hint = label(LocaleTextUtil::text("hint_add_background"), 14, kGreyColor);
        hint->setObjectName(QStringLiteral("imageText"));
        inside->addWidget(hint);
        inside->addStretch();
        line->addWidget(boxClick(content, [this] { util_->onBgImageAdd(); }, true));
        return;
    }
    auto *content = new QWidget;
    auto *inside = row(content, 6);
    auto *name = new ElidedLabel;
    name->setObjectName(QStringLiteral("imageText"));
    name->setText(QUrl(util_->backgroundImage).fileName().isEmpty() ? QFileInfo(util_->backgroundImage).fileName()
                                                                    : QUrl(util_->backgroundImage).fileName());
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    inside->addWidget(name, 1);
    auto *remove = new BNClick(picture(QStringLiteral(":/assets/images/arrow_delete.png"), 14),
                               [this] { util_->onBgImageDelete(); });
    remove->setCursor(Qt::PointingHandCursor);
    inside->addWidget(remove);
    line->addWidget(boxClick(content, [this] { util_->onBgImageAdd(); }));
}

QString TemplateCustomBgCell::colorText() const
{
    return QLatin1Char('#') + util_->backgroundColor.toUpper();
}

QString TemplateCustomBgCell::imageText() const
{
    auto *text = imageHolder_->findChild<QLabel *>(QStringLiteral("imageText"));
    return text ? text->text() : QString();
}
