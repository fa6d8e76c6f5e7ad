#include "views/home/pdf/right_bar/pdf_right_bar.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "views/home/pdf/right_bar/pdf_setting_cells.h"
#include "views/home/pdf/right_bar/pdf_slider.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;
constexpr int kCellSpacing = 20;
constexpr int kSendHeight = 40;
constexpr QRgb kSendFill = 0xFF3370FF;

// The fixed order of the rows in the column; the first is always shown, the others only with pages.
enum Row { addRow, typeRow, sizeRow, columnRow, printRow, waterRow, sendRow };

template <class Cell>
bool dragging(const Cell *cell)
{
    return cell && cell->slider() && cell->slider()->isDragging();
}

QString controllerText(const BNTextController *controller)
{
    return controller ? controller->text() : QString();
}

} // namespace

PdfRightBar::PdfRightBar(const PdfRightBarArgs &args, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(kWidth);

    auto *outer = new QVBoxLayout(this);
    // The left pixel is the border line.
    outer->setContentsMargins(1, 0, 0, 0);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kCellSpacing);
    settings_ = new QWidget;
    auto *settings = new QVBoxLayout(settings_);
    settings->setContentsMargins(0, 0, 0, 0);
    settings->setSpacing(kCellSpacing);
    for (int row = addRow; row <= sendRow; ++row) {
        auto *holder = new QWidget;
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        (row == addRow ? column : settings)->addWidget(holder);
        rows_ << holder;
    }
    column->addWidget(settings_);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The pane's style sheet would otherwise have the scroll area paint its own grey over the white.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    apply(args);
}

PdfRightBar::~PdfRightBar()
{
    // A field that loses its focus while the column goes must not call back into its owner.
    if (size_)
        size_->detach();
    if (column_)
        column_->detach();
}

QString PdfRightBar::sizeText(const PdfRightBarArgs &args)
{
    return controllerText(args.widthController) + QLatin1Char('*') + controllerText(args.heightController)
           + (args.isInch ? QStringLiteral("inch") : QStringLiteral("mm"));
}

bool PdfRightBar::showsSettings() const
{
    return !settings_->isHidden();
}

template <class Cell>
Cell *PdfRightBar::place(int row, Cell *cell)
{
    QWidget *holder = rows_[row];
    const QList<QWidget *> old = holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *gone : old) {
        if (gone == cell)
            continue;
        // A tap may still be running inside the old cell; it goes once that returns.
        BNRetire::later(gone);
    }
    if (cell && cell->parentWidget() != holder)
        holder->layout()->addWidget(cell);
    holder->setVisible(cell != nullptr);
    return cell;
}

void PdfRightBar::placeNumberCells(const PdfRightBarArgs &args)
{
    // The cells' titles follow the locale in force, not the stored choice, which is written before the
    // locale changes.
    const QString language = LocaleUtil::currentLocale();
    const bool sameLanguage = language == language_;
    language_ = language;
    const bool sizeFits = size_ && sameLanguage && size_->isInch() == args.isInch
                          && size_->holds(args.widthController, args.heightController);
    if (!sizeFits && size_)
        size_->detach();
    if (!sizeFits)
        size_ = place(sizeRow, args.widthController && args.heightController
                                    ? new PdfSizeCell(args.isInch, args.widthController, args.heightController)
                                    : nullptr);
    if (size_)
        size_->setOnChange(args.onChangeSize);

    const bool columnFits = column_ && sameLanguage && column_->isInch() == args.isInch
                            && column_->holds(args.columnController, args.columnGapController);
    if (!columnFits && column_)
        column_->detach();
    if (!columnFits)
        column_ = place(columnRow,
                         args.columnController && args.columnGapController
                             ? new PdfColumnCell(args.isInch, args.columnController, args.columnGapController)
                             : nullptr);
    if (column_) {
        column_->setOnChange(args.onColumnChange);
        column_->refresh();
    }
}

void PdfRightBar::apply(const PdfRightBarArgs &args)
{
    add_ = place(addRow, new PdfAddButton(args.fileName, args.onAddFile));
    const bool settings = args.hasPages && args.setting;
    settings_->setVisible(settings);
    if (!settings) {
        if (size_)
            size_->detach();
        if (column_)
            column_->detach();
        type_ = place(typeRow, static_cast<PdfTypeCell *>(nullptr));
        size_ = place(sizeRow, static_cast<PdfSizeCell *>(nullptr));
        column_ = place(columnRow, static_cast<PdfColumnCell *>(nullptr));
        print_ = place(printRow, static_cast<PdfSettingPrintCell *>(nullptr));
        water_ = place(waterRow, static_cast<PdfSettingWaterCell *>(nullptr));
        send_ = place(sendRow, static_cast<BNButton *>(nullptr));
        return;
    }
    type_ = place(typeRow, new PdfTypeCell(args.sizeName, args.isCommonSize, sizeText(args), args.onCustom,
                                            args.onCustomSize));
    placeNumberCells(args);
    // Pages rendering in the background rebuild the column while a slider may be held: the held one stays
    // until it is let go, and the rebuild its release brings replaces it.
    if (!dragging(print_))
        print_ = place(printRow, new PdfSettingPrintCell(args.setting, args.onPrintIndex, args.onPrintBlackValue));
    if (!dragging(water_))
        water_ = place(waterRow, new PdfSettingWaterCell(args.setting, {args.onWaterDelete, args.onWaterImageTap,
                                                                         args.onWaterTextTap, args.onWaterValue}));
    BNButtonOptions send;
    send.text = LocaleTextUtil::text(QStringLiteral("generic_print"));
    send.textStyle = BNTextStyle{Qt::white, 14, 400, std::nullopt};
    send.fillColor = QColor::fromRgba(kSendFill);
    send.cornerRadius = 8;
    send.height = kSendHeight;
    send.cursor = Qt::PointingHandCursor;
    send.onTap = args.onSend ? args.onSend : [] {};
    send_ = place(sendRow, new BNButton(send));
}

void PdfRightBar::paintEvent(QPaintEvent *)
{
    // Painted rather than filled from the palette, which a style sheet on the pane would override.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(kBorderColor));
}
