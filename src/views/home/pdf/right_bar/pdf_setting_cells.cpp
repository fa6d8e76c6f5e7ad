/*
 * Builds the cells of the PDF settings column, from the file picker down to the water mark. The
 * number cells edit text controllers shared with the owner, and the sliders get pointers into the
 * shared setting, so neither keeps a value of its own in this code. The print and water mark cells
 * decide while being built whether they have a slider, so a changed choice shows once the owner
 * builds a new cell. The size and column cells can stay through a rebuild, and are detached before
 * they are replaced.
 */
#include "views/home/pdf/right_bar/pdf_setting_cells.h"

#include "app/bean/home_pdf_setting_bean.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_segmented_control.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "fluent_controls/elided_label.h"
#include "views/device/set/device_set_ppd_pick_cell.h"
#include "views/home/pdf/right_bar/pdf_slider.h"
#include "views/home/pdf/right_bar/pdf_title_tip.h"
#include "views/main/app_images.h"
#include "views/template/custom/template_custom_input.h"
#include "views/template/custom/template_custom_input_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kNameFill = 0xFFF5F5F6;
constexpr QRgb kNameText = 0xFF484A4D;
constexpr int kCaptionGap = 8;
constexpr int kPickHeight = 40;
constexpr int kIconSide = 18;

QVBoxLayout *column(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCaptionGap);
    return layout;
}

// A whole-number cell, or a two-decimal one, by the unit the lengths are shown in.
TemplateCustomNumberCell *lengthCell(bool isInch, double minMm, double maxMm, int inchLength, int mmLength,
                                     const char *title, BNTextController *controller, std::function<void()> onChange)
{
    // The limits arrive in millimetres and are converted here, so callers pass the same pair for
    // both units.
    if (isInch)
        return new TemplateCustomInputDouble(UnitUtil::inch(minMm), UnitUtil::inch(maxMm), LocaleTextUtil::text(title), QString(),
                                             inchLength, controller, std::move(onChange));
    // The casts cut off fractions: a limit of 2.5 mm would become 2.
    return new TemplateCustomInputInt(qint64(minMm), qint64(maxMm), true, LocaleTextUtil::text(title), QString(), mmLength,
                                      controller, std::move(onChange));
}

// The field would otherwise correct the shared text by its own unit's rules as it loses the focus.
void detachCell(TemplateCustomNumberCell *cell)
{
    cell->field()->forgetFocusLoss();
}

// Builds a segmented control over whole numbers. Labels are found by position, so values and keys
// must run in parallel: with values {2, 0, 1}, the number 0 sits at position 1 and takes the
// second key. A number that is not in the list gets an empty key.
BNSegmentedControl *segments(const QList<int> &values, const QStringList &keys, qint64 selected,
                             std::function<void(int)> onTap)
{
    QVariantList items;
    for (int value : values)
        items << value;
    const auto label = [values, keys](const QVariant &item) {
        return LocaleTextUtil::text(keys.value(values.indexOf(item.toInt())));
    };
    return new BNSegmentedControl(items, label, int(selected), [onTap = std::move(onTap)](const QVariant &item) {
        if (onTap)
            onTap(item.toInt());
    });
}

} // namespace

// --- file ---

PdfAddButton::PdfAddButton(const QString &fileName, std::function<void()> onAddFile, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = column(this);
    // Shared by the pick button, the choose button and the name box, so all three start the same
    // file choice. A missing callback makes the tap do nothing.
    const auto tap = [onAddFile] {
        if (onAddFile)
            onAddFile();
    };
    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->addWidget(new PdfTitleTip(QStringLiteral("PDF")), 1);
    layout->addLayout(caption);
    // Without a file, the cell is one large pick button and the constructor returns early, so
    // choose_ and name_ are not assigned; with a file, pick_ is the one left out.
    if (fileName.isEmpty()) {
        BNButtonOptions pick;
        pick.onTap = tap;
        pick.text = LocaleTextUtil::text("hint_pdf_pick");
        pick.textStyle = BNTextStyle{QColor::fromRgba(kBlue), 14, 400, std::nullopt};
        pick.fillColor = QColor(Qt::white);
        pick.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
        pick.cornerRadius = 6;
        pick.height = kPickHeight;
        pick.icon = AppImages::pixmap(QStringLiteral("ic_file_add.png"), kIconSide, QColor::fromRgba(kBlue));
        pick.iconSize = QSize(kIconSide, kIconSide);
        pick.spacing = 6;
        pick.cursor = Qt::PointingHandCursor;
        pick_ = new BNButton(pick);
        layout->addWidget(pick_);
        return;
    }
    BNButtonOptions choose;
    choose.onTap = tap;
    choose.text = LocaleTextUtil::text("generic_choose");
    choose.textStyle = BNTextStyle{QColor::fromRgba(kBlue), 12, 400, std::nullopt};
    choose.height = 24;
    choose.padding = QMargins(6, 0, 6, 0);
    choose.cornerRadius = 4;
    choose.cursor = Qt::PointingHandCursor;
    choose_ = new BNButton(choose);
    // Joins the caption row, which is already in the layout; the title's stretch of 1 pushes the
    // button to the right edge.
    caption->addWidget(choose_);

    auto *name = new ElidedLabel(fileName, BNTextStyle{QColor::fromRgba(kNameText), 13, 400, std::nullopt});
    // Gives the full name when the label has to shorten it.
    name->setToolTip(fileName);
    auto *box = new QWidget;
    auto *inside = new QHBoxLayout(box);
    inside->setContentsMargins(10, 0, 10, 0);
    inside->addWidget(name, 1);
    box->setFixedHeight(PdfTypeCell::kBoxHeight);
    name_ = new BNClick(box, tap, BNClickOptions{4, BNBoxDecoration{QColor::fromRgba(kNameFill), 4, std::nullopt,
                                                                      std::nullopt}, std::nullopt});
    name_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(name_);
}

// --- size kind ---

PdfTypeCell::PdfTypeCell(const QString &kindName, bool isCommon, const QString &sizeText,
                         std::function<void(QWidget *)> onCustom, std::function<void(QWidget *)> onCustomSize,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *layout = column(this);
    layout->addWidget(new PdfTitleTip(LocaleTextUtil::text("template_size")));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCaptionGap);
    kind_ = new DeviceSetPickBox(kindName, true, std::move(onCustom));
    kind_->setFixedSize(kKindWidth, kBoxHeight);
    row->addWidget(kind_);
    // Just the common kind offers a list of sizes to pick from. For other kinds size_ is not
    // assigned, and the stretch keeps the kind box at the left.
    if (isCommon) {
        size_ = new DeviceSetPickBox(sizeText, true, std::move(onCustomSize));
        size_->setFixedHeight(kBoxHeight);
        row->addWidget(size_, 1);
    } else {
        row->addStretch(1);
    }
    layout->addLayout(row);
}

// --- size ---

PdfSizeCell::PdfSizeCell(bool isInch, BNTextController *width, BNTextController *height, QWidget *parent)
    : QWidget(parent), isInch_(isInch), widthText_(width), heightText_(height)
{
    // Reads onChange_ when the field changes, not when the cell is built, so a callback set later
    // takes effect without a new cell and an emptied one silences both fields.
    const auto changed = [this] {
        if (onChange_)
            onChange_();
    };
    width_ = lengthCell(isInch, kMinMm, kMaxMm, 5, 3, "generic_width", width, changed);
    height_ = lengthCell(isInch, kMinMm, kMaxMm, 5, 3, "generic_height", height, changed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(width_, 1);
    row->addWidget(height_, 1);
}

// Compares the controllers by address, not by their texts. The right bar keeps the present cell
// when this holds and the unit and language are unchanged, so a field is not replaced while the
// user types in it.
bool PdfSizeCell::holds(BNTextController *width, BNTextController *height) const
{
    return widthText_ == width && heightText_ == height;
}

// Called before the cell is replaced or the bar is destroyed. A replaced cell lives on for a
// moment and may still lose the focus, which must neither reach the owner nor alter the shared
// texts. The callback is emptied first, so nothing done to the fields afterwards can call it.
void PdfSizeCell::detach()
{
    onChange_ = {};
    detachCell(width_);
    detachCell(height_);
}

// --- columns ---

PdfColumnCell::PdfColumnCell(bool isInch, BNTextController *columns, BNTextController *gap, QWidget *parent)
    : QWidget(parent), isInch_(isInch), columnsText_(columns), gapText_(gap)
{
    columns_ = new TemplateCustomInputInt(1, kMaxColumns, false, LocaleTextUtil::text("template_column"), QString(), 2, columns,
                                           [this] {
                                               if (onChange_)
                                                   onChange_();
                                           });
    // The gap gets no callback: nothing else in the column depends on it, while the column count
    // decides whether the gap is shown.
    gap_ = lengthCell(isInch, 0, kMaxGapMm, 4, 2, "template_column_space", gap, {});
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(columns_, 1);
    row->addWidget(gap_, 1);
    // Sets the gap's visibility from the text the controller already holds, before any edit.
    refresh();
}

bool PdfColumnCell::holds(BNTextController *columns, BNTextController *gap) const
{
    return columnsText_ == columns && gapText_ == gap;
}

// The gap has no callback to drop, but its correction on losing the focus has to be stopped as
// well.
void PdfColumnCell::detach()
{
    onChange_ = {};
    detachCell(columns_);
    detachCell(gap_);
}

// Shows the gap from two columns up: a count of 1 hides it, 3 shows it, and a missing controller
// counts as 0. Typing does not call this directly; the change goes to the owner, whose rebuild
// reaches it through the right bar's placeNumberCells().
void PdfColumnCell::refresh()
{
    const qint64 count = columnsText_ ? TemplateCustomInputState::wholeReading(columnsText_->text()) : 0;
    // The gap keeps its share of the row while hidden, so the column cell does not jump in width.
    QSizePolicy policy = gap_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    gap_->setSizePolicy(policy);
    gap_->setVisible(count >= 2);
}

// --- print effect ---

const QList<int> &PdfSettingPrintCell::effects()
{
    // The order on screen, left to right, holding the numbers stored in printIndex. The labels in
    // the constructor below follow the same order, so 2 is the original image, 0 black and white,
    // and 1 dither; change both together.
    static const QList<int> order{2, 0, 1};
    return order;
}

PdfSettingPrintCell::PdfSettingPrintCell(HomePdfSettingBean *setting, std::function<void(int)> onPrintIndex,
                                         std::function<void(double)> onPrintBlackValue, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = column(this);
    layout->addWidget(new PdfTitleTip(LocaleTextUtil::text("print_print_effect")));
    // Without a setting, the original image is shown as chosen.
    const qint64 index = setting ? setting->printIndex : 2;
    control_ = segments(effects(),
                         {QStringLiteral("generic_origin_image"), QStringLiteral("generic_black_white"),
                          QStringLiteral("generic_dither")},
                         index, std::move(onPrintIndex));
    layout->addWidget(control_);
    // The threshold applies to black and white, number 0, so the other effects get no slider.
    if (setting && index == 0) {
        // The slider is given the address of the value inside the setting, so the setting has to
        // outlive this cell.
        slider_ = new PdfSlider(LocaleTextUtil::text("generic_threshold"), &setting->print_blackValue, std::move(onPrintBlackValue));
        layout->addWidget(slider_);
    }
}

// --- water mark ---

PdfSettingWaterCell::PdfSettingWaterCell(HomePdfSettingBean *setting, PdfWaterCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = column(this);
    layout->addWidget(new PdfTitleTip(LocaleTextUtil::text("print_watermark_settings")));
    const qint64 index = setting ? setting->water_index : 0;
    // Holds its own copy of the callbacks, because the parameter is gone by the time a segment is
    // tapped. Kind 1 asks for an image and 2 for a text; the remaining segment, 0, removes the
    // water mark.
    const auto onTap = [callbacks](int kind) {
        const std::function<void()> &call = kind == 1   ? callbacks.onWaterImageTap
                                            : kind == 2 ? callbacks.onWaterTextTap
                                                        : callbacks.onWaterDelete;
        if (call)
            call();
    };
    control_ = segments(
        {0, 1, 2}, {QStringLiteral("generic_none"), QStringLiteral("generic_image"), QStringLiteral("generic_word")},
        index, onTap);
    layout->addWidget(control_);
    // Image and text water marks share one transparency value, so switching between them keeps it;
    // with none chosen there is nothing to fade and no slider.
    if (setting && index != 0) {
        slider_ = new PdfSlider(LocaleTextUtil::text("generic_transparency"), &setting->waterMark_value, callbacks.onWaterValue);
        layout->addWidget(slider_);
    }
}
