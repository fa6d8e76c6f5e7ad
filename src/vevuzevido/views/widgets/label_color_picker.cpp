#include "vevuzevido/views/widgets/label_color_picker.h"

#include "fluent_controls/precision_limit_formatter.h"

#include "fluent_controls/label_number_box.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_utils.h"
#include "vevuzevido/views/widgets/hsv_color_area.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace label_color_picker_detail {

constexpr QRgb kBorder = 0xFFDCDCDC;

// The white box with its border.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor::fromRgba(kBorder));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Digits only, at most three.
class ThreeDigits : public TextInputFilter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override
    {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{0,3}$"));
        return digits.match(newValue.text).hasMatch() ? newValue : oldValue;
    }
};

// Upper-cases what is typed and keeps only what could start a hexadecimal colour.
class HexValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        static const QRegularExpression hex(QStringLiteral("^#?[0-9a-fA-F]{0,8}$"));
        input = input.toUpper();
        return hex.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

} // namespace label_color_picker_detail

LabelColorPicker::LabelColorPicker(LabelColorPickerOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), current_(options_.color)
{
    using namespace label_color_picker_detail;
    // The white box sits inside a margin that holds its shadow (an effect on the picker itself would not
    // show where the picker is drawn as the top of a view tree).
    auto *panel = new Panel(this);
    panel->setFixedSize(kWidth, kHeight);
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 30));
    panel->setGraphicsEffect(shadow);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom);
    outer->addWidget(panel);

    const MivoraTheme &theme = MivoraTheme::instance();
    hex_ = new QLineEdit;
    hex_->setMaxLength(8);
    hex_->setValidator(new HexValidator(hex_));
    hex_->setFixedHeight(kFieldHeight);
    hex_->setFrame(false);
    // No padding before the digits: the "#" in front reads as part of the colour.
    hex_->setTextMargins(-2, 0, 4, 0); // takes back the line edit's own margin before the text
    hex_->setStyleSheet(QStringLiteral("QLineEdit { background: #F7F7F9; font-size: 12px; padding: 0; border: none; }"));

    auto *column = new QVBoxLayout(panel);
    // The fields line up with the tracks and keep the same room below them; the tracks take the rest of the
    // box's height, so no empty band is left under the fields.
    column->setContentsMargins(1, 1, 1, 1 + HsvColorArea::kThumbRoom);
    column->setSpacing(0);
    area_ = new HsvColorArea(current_, hex_, [this](QColor color) { picked(color); }, panel);
    area_->setFixedWidth(kWidth - 2);
    area_->setMinimumHeight(area_->sizeHint().height());
    column->addWidget(area_, 1);

    auto *row = new QGridLayout;
    row->setContentsMargins(HsvColorArea::kThumbRoom, 0, HsvColorArea::kThumbRoom, 0);
    row->setHorizontalSpacing(5);
    const BNTextStyle captionStyle{theme.titleColor, 12, 400, std::nullopt};
    const char *captions[] = {"R", "G", "B", "A%"};
    for (int i = 0; i < 4; ++i) {
        LabelNumberBox::Options box;
        box.height = kFieldHeight;
        box.integer = true;
        box.min = 0;
        box.max = i == 3 ? 100 : 255;
        box.smallChange = 1;
        box.largeChange = 10;
        box.textAlign = Qt::AlignCenter;
        box.showSteps = false;
        // Whole numbers first, so that a separator never joins the digits around it; then three digits.
        box.inputFormatters = QList<std::shared_ptr<TextInputFilter>>{
            std::make_shared<PrecisionLimitFormatter>(0, false), std::make_shared<ThreeDigits>()};
        box.style = BNTextStyle{theme.textColor, 12, 400, std::nullopt};
        box.label = QString::fromLatin1(captions[i]);
        box.labelStyle = captionStyle;
        box.labelMargin = QMargins(0, 0, 0, 4);
        box.direction = Qt::Vertical;
        box.onChanged = [this, i](FluentNumberBox::Value value) {
            if (value)
                componentChanged(i, *value);
        };
        fields_[i] = new LabelNumberBox(box, panel);
        row->addWidget(fields_[i], 0, i);
        row->setColumnStretch(i, 3);
    }
    auto *hexCell = new QWidget(panel);
    auto *hexColumn = new QVBoxLayout(hexCell);
    hexColumn->setContentsMargins(0, 0, 0, 0);
    hexColumn->setSpacing(4);
    auto *hexCaption = new QLabel(QStringLiteral("Hex"), hexCell);
    hexCaption->setFont(captionStyle.font());
    hexColumn->addWidget(hexCaption);
    auto *hexRow = new QWidget(hexCell);
    hexRow->setStyleSheet(QStringLiteral("background: #F7F7F9; border-radius: 4px;"));
    auto *hexLine = new QHBoxLayout(hexRow);
    hexLine->setContentsMargins(6, 0, 0, 0);
    hexLine->setSpacing(0);
    auto *hash = new QLabel(QStringLiteral("#"), hexRow);
    hash->setFont(hex_->font());
    hash->setStyleSheet(QStringLiteral("font-size: 12px; padding: 0;"));
    hash->setContentsMargins(0, 0, 0, 0);
    hexLine->addWidget(hash);
    hex_->setParent(hexRow);
    hexLine->addWidget(hex_, 1);
    hexColumn->addWidget(hexRow);
    row->addWidget(hexCell, 0, 4);
    row->setColumnStretch(4, 7);
    column->addLayout(row);
    rebuild();
}

QString LabelColorPicker::hexOf(QColor color)
{
    return MvUtils::colorToHex(color).mid(1);
}

void LabelColorPicker::setColor(QColor color)
{
    if (color.rgba() == current_.rgba())
        return;
    current_ = color;
    rebuild();
}

void LabelColorPicker::picked(QColor color)
{
    if (color.rgba() == current_.rgba())
        return;
    current_ = color;
    if (options_.onChanged)
        options_.onChanged(current_, hexOf(current_));
    rebuild();
}

void LabelColorPicker::componentChanged(int index, double value)
{
    QColor next = current_;
    const int v = int(value);
    switch (index) {
    case 0: next.setRed(v); break;
    case 1: next.setGreen(v); break;
    case 2: next.setBlue(v); break;
    default: next.setAlpha(int(std::round(v / 100.0 * 255))); break;
    }
    // A field committing the value it already showed (leaving it, say) is no change.
    if (next.rgba() == current_.rgba())
        return;
    current_ = next;
    if (options_.onChanged)
        options_.onChanged(current_, hexOf(current_));
    rebuild();
}

void LabelColorPicker::rebuild()
{
    const int values[] = {current_.red(), current_.green(), current_.blue(),
                          int(std::round(current_.alphaF() * 100))};
    for (int i = 0; i < 4; ++i) {
        FluentNumberBox::Options box = fields_[i]->box()->options();
        box.value = values[i];
        fields_[i]->box()->setOptions(box);
    }
    if (area_->color().rgba() != current_.rgba())
        area_->setColor(current_);
}
