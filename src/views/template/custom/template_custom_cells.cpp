#include "views/template/custom/template_custom_cells.h"

#include "app/utils/app_color.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_click.h"
#include "design/bn_icons.h"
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

QString translated(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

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
    return QStringLiteral(" (") + translated("hint_template_custom_column_space") + QLatin1Char(' ') + UnitUtil::decimal0(max) +
           UnitUtil::localName() + QLatin1Char(')');
}

} // namespace

// --- title ---

TemplateCustomTitleCell::TemplateCustomTitleCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_box(new FrameBox), m_hasText(!util->titleController->text().isEmpty())
{
    auto *line = row(this, 12);
    line->addWidget(label(translated("template_name")));
    m_box->setFixedHeight(kBoxHeight);
    BNTextField::Options options;
    options.controller = util->titleController;
    options.maxLength = kMaxLength;
    options.hint = translated("hint_rename");
    options.textStyle.size = 14;
    m_field = new BNTextField(options);
    if (m_field->lineEdit())
        m_field->lineEdit()->installEventFilter(this);
    auto *cancel = new QLabel;
    cancel->setPixmap(BNIcons::cancel(16));
    m_clear = new BNClick(cancel, [util] { util->titleController->setText(QString()); });
    m_clear->setCursor(Qt::PointingHandCursor);
    auto *inside = row(m_box, 6);
    inside->setContentsMargins(10, 0, 8, 0);
    inside->addWidget(m_field, 1);
    inside->addWidget(m_clear);
    line->addWidget(m_box, 1);
    // Only the flip between empty and not empty changes what the cell shows.
    connect(util->titleController, &BNTextController::textChanged, this, [this](const QString &text) {
        if (m_hasText != !text.isEmpty()) {
            m_hasText = !text.isEmpty();
            refreshBox();
        }
    });
    refreshBox();
}

bool TemplateCustomTitleCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        m_focused = event->type() == QEvent::FocusIn;
        refreshBox();
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateCustomTitleCell::refreshBox()
{
    m_clear->setVisible(m_hasText);
    static_cast<FrameBox *>(m_box)->lit = m_focused;
    m_box->update();
}

// --- size selector ---

TemplateCustomTypeCell::TemplateCustomTypeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    auto *line = row(this, 12);
    line->addWidget(label(translated("template_size")));
    const auto content = [](QLabel *text) {
        auto *holder = new QWidget;
        auto *inside = row(holder, 6);
        inside->addWidget(text, 1);
        inside->addWidget(picture(QStringLiteral(":/assets/images/arrow_data_down.png"), 12));
        return holder;
    };
    m_menuText = label(QString());
    m_menuBox = boxClick(content(m_menuText), [this] { m_util->onCustom(m_menuBox); });
    m_menuBox->setFixedWidth(kMenuWidth);
    m_presetText = label(QString());
    m_presetBox = boxClick(content(m_presetText), [this] { m_util->onCustomSize(m_presetBox); });
    line->addWidget(m_menuBox);
    line->addWidget(m_presetBox, 1);
    line->addStretch();
    refresh();
}

void TemplateCustomTypeCell::refresh()
{
    m_menuText->setText(m_util->menus.value(m_util->menuIndex).title);
    m_presetText->setText(TemplateCustomLeftBar::customSizeStr(*m_util));
    m_presetBox->setVisible(m_util->menuIndex != TemplateCustomUtil::customizeMenu);
}

QString TemplateCustomTypeCell::menuText() const
{
    return m_menuText->text();
}

QString TemplateCustomTypeCell::presetText() const
{
    return m_presetBox->isVisibleTo(this) ? m_presetText->text() : QString();
}

// --- sizes ---

TemplateCustomSizeCell::TemplateCustomSizeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    const TemplateCustomUtil::NumberField field = TemplateCustomUtil::lengthField();
    const auto input = [&](BNTextController *controller, const char *title) {
        return new TemplateCustomInput(field.min, field.max, kLengthInchMaxLength, kLengthMmMaxLength, controller,
                                       translated(title), lengthHint(field.max), [util] { util->onChange(); });
    };
    m_width = input(util->widthController, "generic_width");
    m_height = input(util->heightController, "generic_height");
    m_diameter = input(util->diameterController, "generic_diameter");
    m_empty = new QWidget;
    auto *line = row(this, kHalfSpacing);
    for (QWidget *half : {static_cast<QWidget *>(m_width), static_cast<QWidget *>(m_height),
                          static_cast<QWidget *>(m_diameter), m_empty})
        line->addWidget(half, 1);
    refresh();
}

void TemplateCustomSizeCell::refresh()
{
    const bool circle = m_util->type == 1;
    m_width->setVisible(!circle);
    m_height->setVisible(!circle);
    m_diameter->setVisible(circle);
    m_empty->setVisible(circle);
}

// --- shape ---

TemplateCustomShapeCell::TemplateCustomShapeCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label(translated("template_shape")));
    auto *choices = new QHBoxLayout;
    choices->setSpacing(24);
    const char *names[] = {"generic_rectangle", "generic_circle"};
    for (int shape = 0; shape < 2; ++shape) {
        auto *content = new QWidget;
        auto *inside = row(content, 6);
        m_checks[shape] = picture(QString(), 16);
        inside->addWidget(m_checks[shape]);
        inside->addWidget(label(translated(names[shape])));
        auto *click = new BNClick(content, [this, shape] { m_util->changeType(shape); });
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
        m_checks[shape]->setPixmap(QPixmap(m_util->type == shape ? QStringLiteral(":/assets/images/check_circle_s.png")
                                                                 : QStringLiteral(":/assets/images/check_circle_n.png")));
}

// --- columns ---

TemplateCustomColumnCell::TemplateCustomColumnCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    const TemplateCustomUtil::NumberField count = TemplateCustomUtil::columnField();
    const QString countHint = QStringLiteral(" (") + translated("hint_template_custom_column0") + QLatin1Char(' ') +
                              QString::number(qint64(count.max)) + QLatin1Char(' ') +
                              translated("hint_template_custom_column1") + QLatin1Char(')');
    m_count = new TemplateCustomInputInt(qint64(count.min), qint64(count.max), false, translated("template_column"), countHint,
                                         kColumnMaxLength, util->columnController, [util] { util->onChange(); });
    const TemplateCustomUtil::NumberField gap = TemplateCustomUtil::gapField();
    const QString gapHint = QStringLiteral(" (") + translated("hint_template_custom_column_space") + UnitUtil::localUnitString() +
                            QLatin1Char(')');
    // The gap does not show in the preview, so its changes rebuild nothing.
    m_gap = new TemplateCustomInput(gap.min, gap.max, kGapInchMaxLength, kGapMmMaxLength, util->gapController,
                                    translated("template_column_space"), gapHint, {});
    m_empty = new QWidget;
    auto *line = row(this, kHalfSpacing);
    line->addWidget(m_count, 1);
    line->addWidget(m_gap, 1);
    line->addWidget(m_empty, 1);
    refresh();
}

void TemplateCustomColumnCell::refresh()
{
    const bool gap = TemplateCustomInputState::wholeReading(m_util->columnController->text()) >= 2;
    m_gap->setVisible(gap);
    m_empty->setVisible(!gap);
}

// --- background ---

TemplateCustomBgCell::TemplateCustomBgCell(TemplateCustomUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("<span style=\"color:#333333\">%1</span><span style=\"color:#999999\"> (%2)</span>")
                                 .arg(translated("template_background").toHtmlEscaped(),
                                      translated("hint_template_background_tip").toHtmlEscaped()));
    title->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(title);

    auto *halves = new QHBoxLayout;
    halves->setSpacing(kHalfSpacing);
    auto *chipContent = new QWidget;
    auto *chipLine = row(chipContent, 8);
    m_swatch = new QWidget;
    m_swatch->setFixedSize(16, 16);
    m_colorText = label(QString());
    chipLine->addWidget(m_swatch);
    chipLine->addWidget(m_colorText, 1);
    m_chip = boxClick(chipContent, [this] { m_util->onBgColor(m_chip); });
    halves->addWidget(m_chip, 1);
    m_imageHolder = new QWidget;
    m_imageHolder->setFixedHeight(kBoxHeight);
    row(m_imageHolder);
    halves->addWidget(m_imageHolder, 1);
    column->addLayout(halves);
    refresh();
}

void TemplateCustomBgCell::refresh()
{
    const QColor color = QColor::fromRgba(AppColor::tryColorHex(m_util->backgroundColor).value_or(0xFFFFFFFF));
    m_swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #C4C6CC;").arg(color.name(QColor::HexArgb)));
    m_colorText->setText(colorText());

    auto *line = static_cast<QHBoxLayout *>(m_imageHolder->layout());
    // The box being replaced may be the one whose tap led here, so it goes once the tap is over.
    while (QLayoutItem *item = line->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    if (m_util->backgroundImage.isEmpty()) {
        auto *content = new QWidget;
        auto *inside = row(content, 6);
        inside->addStretch();
        inside->addWidget(picture(QStringLiteral(":/assets/images/arrow_+.png"), 14));
        auto *hint = label(translated("hint_add_background"), 14, kGreyColor);
        hint->setObjectName(QStringLiteral("imageText"));
        inside->addWidget(hint);
        inside->addStretch();
        line->addWidget(boxClick(content, [this] { m_util->onBgImageAdd(); }, true));
        return;
    }
    auto *content = new QWidget;
    auto *inside = row(content, 6);
    auto *name = new ElidedLabel;
    name->setObjectName(QStringLiteral("imageText"));
    name->setText(QUrl(m_util->backgroundImage).fileName().isEmpty() ? QFileInfo(m_util->backgroundImage).fileName()
                                                                    : QUrl(m_util->backgroundImage).fileName());
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    inside->addWidget(name, 1);
    auto *remove = new BNClick(picture(QStringLiteral(":/assets/images/arrow_delete.png"), 14),
                               [this] { m_util->onBgImageDelete(); });
    remove->setCursor(Qt::PointingHandCursor);
    inside->addWidget(remove);
    line->addWidget(boxClick(content, [this] { m_util->onBgImageAdd(); }));
}

QString TemplateCustomBgCell::colorText() const
{
    return QLatin1Char('#') + m_util->backgroundColor.toUpper();
}

QString TemplateCustomBgCell::imageText() const
{
    auto *text = m_imageHolder->findChild<QLabel *>(QStringLiteral("imageText"));
    return text ? text->text() : QString();
}
