/*
 * Builds the option rows of the preview's left column and the printer label from plain values and
 * callbacks. A tap or a switch only calls the owner's callback; the cells do not store the new
 * choice, so the owner rebuilds them with it. Two widgets also react by themselves: the printer
 * cell rearranges its settings button on resize, and the printer label replaces its row when the
 * printer changes. The helpers at the top give the cells their common height, text style and
 * pictures.
 */
#include "views/preview/preview_cells.h"

#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/printer_status.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_retire.h"
#include "design/bn_segmented_control.h"
#include "design/bn_switch.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Colours are written as alpha, red, green, blue, all with full alpha. QColor takes them whole
// through fromRgba, while styled strips the alpha for the style sheet.
constexpr QRgb kHeadingColor = 0xFF484A4D;
constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kLightGrey = 0xFFF5F5F6;
constexpr QRgb kBorderGrey = 0xFFDCDCDC;
constexpr int kControlHeight = 32;
constexpr int kLongPressMs = 500;
const BNClickOptions kRoundedTap{4, std::nullopt, std::nullopt};

// A heading that reports a press held for half a second.
class LongPressLabel : public QLabel {
public:
    LongPressLabel(const QString &text, std::function<void()> onLongPress) : QLabel(text), onLongPress_(std::move(onLongPress))
    {
        // Single shot, so one press reports at most once however long it is held.
        timer_.setSingleShot(true);
        timer_.setInterval(kLongPressMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (onLongPress_)
                onLongPress_();
        });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Without a callback the timer is not started. A press let go after 300 ms reports
        // nothing, because the release stops the timer before its 500 ms are up.
        if (event->button() == Qt::LeftButton && onLongPress_)
            timer_.start();
    }
    void mouseReleaseEvent(QMouseEvent *) override { timer_.stop(); }

private:
    std::function<void()> onLongPress_;
    QTimer timer_;
};

QLabel *styled(QLabel *label, QRgb color, int size)
{
    // The mask drops the alpha and the number is padded to six hex digits: 0xFF484A4D becomes
    // #484a4d, and a colour with little red keeps its leading zeros. The label is returned so that
    // calls can be nested.
    label->setStyleSheet(QStringLiteral("color: #%1; font-size: %2px;").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(size));
    return label;
}

// One line that asks for its whole text and, given less, ends in an ellipsis with the whole in a tooltip.
class ElidingName : public QLabel {
public:
    explicit ElidingName(const QString &name) : name_(name)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setMinimumWidth(0);
        setText(name);
    }
    // Measures name_ and not the text on display. Measured on the elided text, the label would ask
    // only for the shortened width and would not grow back when room returns.
    QSize sizeHint() const override
    {
        ensurePolished(); // the style sheet's font size, not the default one
        return {fontMetrics().horizontalAdvance(name_) + 1, QLabel::sizeHint().height()};
    }
    // No minimum width, so a layout can squeeze the name while its neighbours keep their size.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Elides from the whole name each time, so widening brings the cut letters back. The width
        // hints rest on name_ too, so setText here does not change what the label asks for.
        const QString shown = fontMetrics().elidedText(name_, Qt::ElideRight, std::max(0, width()));
        setText(shown);
        // An empty tooltip removes the earlier one once the name fits again.
        setToolTip(shown == name_ ? QString() : name_);
    }

private:
    QString name_;
};

// The grey box of the printer name: mark, elided name and arrow.
class PrinterNameRow : public QWidget {
public:
    // `bluetooth`: the printer is a connected Bluetooth one, which the name shows with its mark.
    PrinterNameRow(const QString &name, bool framed, bool bluetooth) : framed_(framed)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(framed ? 10 : 0, 0, framed ? 10 : 0, 0);
        row->setSpacing(5);
        if (bluetooth)
            row->addWidget(preview_cells::picture(QStringLiteral("ic_printer_blue.png"), {18, 18}));
        // The stretch gives the name all width left over, which pushes the arrow to the right
        // edge.
        row->addWidget(styled(new ElidingName(name), kHeadingColor, 12), 1);
        row->addWidget(preview_cells::picture(QStringLiteral("arrow_data_down.png"), {14, 11}));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!framed_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(kBorderGrey), 1));
        painter.setBrush(QColor::fromRgba(kLightGrey));
        // The half-pixel inset centres the one-pixel outline on whole pixels: a box 100 wide is
        // drawn from 0.5 to 99.5, so the line is neither blurred nor cut at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    bool framed_;
};

// The grey line of the two-colour switch. The switch keeps its own size and stands centred on the line;
// only its track shows, the rest of its box is clear.
class SwitchRow : public QWidget {
public:
    static constexpr int kHeight = 30;

    // The switch is a child but not in the layout; resizeEvent places it by hand.
    SwitchRow(const QString &label, bool value, std::function<void(bool)> onChanged)
        : toggle_(new BNSwitch(value, std::move(onChanged), this))
    {
        setFixedHeight(kHeight);
        auto *line = new QHBoxLayout(this);
        // The right margin is as wide as the switch's box, which keeps the caption from running
        // under it.
        line->setContentsMargins(10, 0, BNSwitchContent::kBoxSize.width(), 0);
        line->addWidget(styled(new QLabel(label), kHeadingColor, 12), 1);
    }
    BNSwitch *toggle() const { return toggle_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QSize box = BNSwitchContent::kBoxSize;
        // Flush right and centred by height. The offset may be negative: a box 40 high in the
        // 30-pixel row would start at -5, its overhang clipped.
        toggle_->setGeometry(width() - box.width(), (height() - box.height()) / 2, box.width(), box.height());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kLightGrey));
        painter.drawRoundedRect(rect(), 4, 4);
    }

private:
    BNSwitch *toggle_;
};

// Common start of the 56-pixel cells: fixes the height and returns an empty column, owned by the
// cell, to which the caller adds the heading and then the control.
QVBoxLayout *cellColumn(QWidget *cell)
{
    cell->setFixedHeight(kPreviewCellHeight);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return column;
}

} // namespace

QWidget *preview_cells::heading(const QString &text)
{
    return styled(new QLabel(text), kHeadingColor, 12);
}

QWidget *preview_cells::picture(const QString &name, QSize size)
{
    auto *label = new QLabel;
    label->setFixedSize(size);
    // Scaled to at most twice the shown size, so 18 by 18 keeps up to 36 by 36 pixels and stays
    // sharp on dense screens. The label then fits the pixmap to its own fixed size, so a picture
    // of other proportions is stretched.
    label->setPixmap(QPixmap(QStringLiteral(":/assets/images/") + name).scaled(size * 2, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation));
    label->setScaledContents(true);
    return label;
}

// Makes the settings control twice, as a link in the heading and as a bordered button beside the
// name. Both exist from the start; resizeEvent decides which is shown, so nothing is rebuilt while
// the window changes width.
PreviewPrinterCell::PreviewPrinterCell(const QString &printerName, bool printerUsable, bool bluetooth,
                                       std::function<void()> onChoosePrinter, std::function<void()> onPrinterSettings,
                                       std::function<void()> onDebug, QWidget *parent)
    : QWidget(parent), usable_(printerUsable)
{
    QVBoxLayout *column = cellColumn(this);
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(styled(new LongPressLabel(LocaleTextUtil::text("generic_printer"), std::move(onDebug)), kHeadingColor, 12));
    headingRow->addStretch(1);
    column->addLayout(headingRow);
    auto *row = new QHBoxLayout;
    row->setSpacing(kRowSpacing);
    // An empty name shows the hint to choose a printer, and the tap works the same.
    name_ = new BNClick(new PrinterNameRow(printerName.isEmpty() ? LocaleTextUtil::text("hint_choose") : printerName, true,
                                           bluetooth),
                        std::move(onChoosePrinter), kRoundedTap);
    name_->setFixedHeight(kControlHeight);
    row->addWidget(name_, 1);

    // The button takes one line: the prepared text breaks lines only where a caption has room for two.
    const QString settingsText = LocaleTextUtil::text("print_printer_setting").replace(u'\n', u' ');
    BNButtonOptions link;
    link.text = settingsText;
    link.textStyle = BNTextStyle{QColor::fromRgba(kBlue), 12, 400, std::nullopt};
    link.fillColor = Qt::transparent;
    link.hoverColor = Qt::transparent;
    link.pressedColor = Qt::transparent;
    link.cursor = Qt::PointingHandCursor;
    link.disabled = !printerUsable;
    // Copied here because the bordered button below takes the callback by move; swapping the two
    // would leave the link without an action.
    link.onTap = onPrinterSettings;
    link_ = new BNButton(link);
    link_->setMinimumWidth(link_->sizeHint().width());
    // Hidden until the first resizeEvent has measured the row.
    link_->hide();
    headingRow->addWidget(link_);

    BNButtonOptions settings;
    settings.text = settingsText;
    settings.textStyle = BNTextStyle{QColor::fromRgba(kBlue), 12, 400, std::nullopt};
    settings.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
    settings.cornerRadius = 4;
    settings.height = kControlHeight;
    // Inside the border, so that the caption keeps its distance from the outline.
    settings.contentPadding = QMargins(10, 0, 10, 0);
    settings.disabled = !printerUsable;
    settings.onTap = std::move(onPrinterSettings);
    auto *button = new BNButton(settings);
    // Unusable: the button keeps its place but is invisible and inert.
    if (!printerUsable) {
        // A transparent button still takes its place in the layout, which hide() would give up.
        // The button owns the effect.
        auto *effect = new QGraphicsOpacityEffect(button);
        effect->setOpacity(0);
        button->setGraphicsEffect(effect);
    }
    settings_ = button;
    // Never narrower than its text and padding beside the name: the name gives way, elided with its tooltip,
    // or the settings move to the heading.
    button->setMinimumWidth(button->sizeHint().width());
    row->addWidget(button);
    column->addLayout(row);
}

void PreviewPrinterCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Where the printer's name and the button do not both fit the row, the name takes the whole row and the
    // settings stand as a link at the end of the heading, so that neither is cut. Without a usable printer
    // the invisible button gives its place up to a hint that needs it, and no link stands for it.
    const bool beside = name_->sizeHint().width() + kRowSpacing + settings_->sizeHint().width() <= width();
    settings_->setVisible(beside);
    link_->setVisible(!beside && usable_);
}

PreviewPrinterContent::PreviewPrinterContent(const CurrentPrinter &printer, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Shown once by hand, as the signal only tells later changes.
    showName(printer.shownName(), showsBluetooth(printer));
    // The printer is itself the sender, so the captured reference is valid whenever this runs, and
    // with this as context the connection ends with the widget.
    connect(&printer, &CurrentPrinter::changed, this,
            [this, &printer] { showName(printer.shownName(), showsBluetooth(printer)); });
}

void PreviewPrinterContent::showName(const QString &name, bool bluetooth)
{
    // A row takes its texts only in its constructor, so a change means a new row.
    auto *shown = new PrinterNameRow(name, false, bluetooth);
    if (name_) {
        // Keeps the row's slot in the layout. The old row leaves the layout but is still a child
        // of this widget, so it has to be retired separately.
        layout()->replaceWidget(name_, shown);
        BNRetire::later(name_);
    } else {
        layout()->addWidget(shown);
    }
    name_ = shown;
}

QSize PreviewPrinterContent::sizeHint() const
{
    // A throwaway row, built only to measure the hint with the same font, spacing and arrow. Its
    // height is passed as 0, so only the width can grow: a name asking for 80 beside a hint asking
    // for 150 gives 150.
    const PrinterNameRow missing(LocaleTextUtil::text("hint_device_not_connected"), false, false);
    return QWidget::sizeHint().expandedTo(QSize(missing.sizeHint().width(), 0));
}

bool PreviewPrinterContent::showsBluetooth(const CurrentPrinter &printer)
{
    // There may be no current status; that counts as not connected. A Bluetooth printer without a
    // live connection gets no mark.
    const PrinterStatus *status = PrinterStatus::current();
    return printer.device().bluetooth && status && status->bluetoothConnected();
}

PreviewDirectionCell::PreviewDirectionCell(int value, std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = cellColumn(this);
    column->addWidget(preview_cells::heading(LocaleTextUtil::text("print_direction")));
    // The position in the list is the value: 2 reads 180°. The callback reports this index and not
    // the degrees.
    static const QStringList labels = {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
                                       QStringLiteral("270°")};
    column->addWidget(new BNSegmentedControl(
        {0, 1, 2, 3}, [](const QVariant &item) { return labels.value(item.toInt()); }, value,
        [onChanged = std::move(onChanged)](const QVariant &item) {
            if (onChanged)
                onChanged(item.toInt());
        }));
}

QString PreviewMirrorCell::imageName(int mirror, bool selected)
{
    static const QStringList icons = {QStringLiteral("ic_flip_off"), QStringLiteral("ic_flip_horizontal"),
                                      QStringLiteral("ic_flip_vertical")};
    // The mirror value picks the icon by position; a value outside 0 to 2 leaves just the suffix.
    return icons.value(mirror) + (selected ? QStringLiteral("_s.png") : QStringLiteral(".png"));
}

PreviewMirrorCell::PreviewMirrorCell(int value, std::function<void(int)> onChanged, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *column = cellColumn(this);
    column->addWidget(preview_cells::heading(LocaleTextUtil::text("print_mirror")));
    // The text function gives empty strings because the last argument builds a picture for each
    // entry instead.
    column->addWidget(new BNSegmentedControl(
        {0, 1, 2}, [](const QVariant &) { return QString(); }, value,
        [onChanged = std::move(onChanged)](const QVariant &item) {
            if (onChanged)
                onChanged(item.toInt());
        },
        [value](const QVariant &item) {
            auto *cell = new QWidget;
            auto *centred = new QHBoxLayout(cell);
            centred->setContentsMargins(0, 0, 0, 0);
            // The highlighted icon follows the value given at construction, so a new choice shows
            // its selected picture only once the cell is rebuilt.
            centred->addWidget(preview_cells::picture(imageName(item.toInt(), item.toInt() == value), {18, 18}), 0,
                               Qt::AlignCenter);
            // Lets clicks pass through the picture to the control beneath, which does the
            // selecting.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            return cell;
        }));
}

PreviewSwitchCell::PreviewSwitchCell(const QString &title, bool value, std::function<void(bool)> onChanged,
                                     QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = cellColumn(this);
    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(4);
    headingRow->addWidget(preview_cells::heading(title));
    // The help texts are fixed to the two-colour print, whatever title the caller passes. With the
    // negative button hidden, the alert only offers its confirmation.
    headingRow->addWidget(new BNClick(preview_cells::picture(QStringLiteral("icon_help.png"), {16, 16}), [] {
        BNMessageAlertOptions options;
        options.title = LocaleTextUtil::text("print_double_color");
        options.hideNegative = true;
        BNDialogHelper::showMessageAlertDialog(LocaleTextUtil::text("print_double_color_print_tip"), LocaleTextUtil::text("generic_i_known"), options);
    }));
    headingRow->addStretch(1);
    column->addLayout(headingRow);

    auto *row = new SwitchRow(LocaleTextUtil::text("print_enable_double_color"), value, std::move(onChanged));
    column->addWidget(row);
}

// Draws the state it is given and keeps none: a tap calls onTap, and the tick changes when the
// owner builds a new box.
PreviewCheckBox::PreviewCheckBox(const QString &label, bool ticked, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *inner = new QHBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(4);
    inner->addWidget(
        preview_cells::picture(ticked ? QStringLiteral("check_square_s.png") : QStringLiteral("check_square_n.png"), {16, 16}));
    inner->addWidget(styled(new QLabel(label), kHeadingColor, 12));
    // Box and caption are wrapped together, so a tap on either one counts.
    row->addWidget(new BNClick(content, std::move(onTap)));
}
