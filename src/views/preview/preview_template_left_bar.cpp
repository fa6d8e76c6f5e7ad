#include "views/preview/preview_template_left_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "views/preview/preview_cells.h"
#include "views/preview/preview_number_cells.h"
#include "views/preview/preview_number_rules.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCellSpacing = 14;
constexpr int kPrintHeight = 40;

int textValue(const BNTextController *controller)
{
    return controller ? PreviewNumberRules::toInt(controller->text()) : 0;
}

// The fixed order of the rows in the column.
enum Row { printerRow, headRow, directionRow, mirrorRow, serialRow, rangeRow, redBlackRow, copiesRow };

} // namespace

bool PreviewTemplateLeftBar::showRange(const PreviewLeftBarArgs &args)
{
    if (args.serialController && textValue(args.serialController) > 1)
        return true;
    return args.rangeMax >= 2;
}

bool PreviewTemplateLeftBar::showNumCheck(const PreviewLeftBarArgs &args)
{
    const bool oneSpan = args.rangeIndex == 2 && args.firstController && args.lastController
                         && args.firstController->text() == args.lastController->text();
    return showRange(args) && args.rangeIndex != 1 && textValue(args.copies) > 1 && !oneSpan;
}

PreviewTemplateLeftBar::PreviewTemplateLeftBar(const PreviewLeftBarArgs &args, QWidget *parent) : QWidget(parent)
{
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(kCellSpacing);
    auto *cells = new QWidget;
    auto *column = new QVBoxLayout(cells);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCellSpacing);
    for (int row = printerRow; row <= copiesRow; ++row) {
        auto *holder = new QWidget;
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        holder->hide();
        column->addWidget(holder);
        rows_ << holder;
    }
    if (args.pinSend) {
        column->addStretch(1);
        auto *scroll = new QScrollArea;
        scroll->setWidget(cells);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        cells->setAutoFillBackground(false);
        outer_->addWidget(scroll, 1);
    } else {
        outer_->addWidget(cells);
    }
    print_ = new QWidget;
    outer_->addWidget(print_);
    if (!args.pinSend)
        outer_->addStretch(1);
    apply(args);
}

QString PreviewTemplateLeftBar::headNotice() const
{
    // A notice replaced by the last change may still wait for its deletion, hidden.
    for (const QLabel *notice : rows_[headRow]->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (!notice->isHidden())
            return notice->text();
    return {};
}

void PreviewTemplateLeftBar::place(int row, QWidget *cell)
{
    QWidget *holder = rows_[row];
    const QList<QWidget *> old = holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *gone : old) {
        // A tap may be running inside the old cell; it goes once that returns.
        BNRetire::later(gone);
    }
    if (cell)
        holder->layout()->addWidget(cell);
    holder->setVisible(cell != nullptr);
}

void PreviewTemplateLeftBar::apply(const PreviewLeftBarArgs &args)
{
    place(printerRow, new PreviewPrinterCell(args.printerName, args.printerUsable, args.printerBluetooth, args.onChoosePrinter,
                                             args.onPrinterSettings, args.onDebug));
    QLabel *notice = nullptr;
    if (!args.headNotice.isEmpty()) {
        notice = new QLabel(args.headNotice);
        notice->setWordWrap(true);
        notice->setStyleSheet(QStringLiteral("color: #FF7D00; font-size: 12px;"));
    }
    place(headRow, notice);
    place(directionRow, new PreviewDirectionCell(args.direction, args.onDirectionChange));
    place(mirrorRow, new PreviewMirrorCell(args.mirror, args.onMirrorChange));

    if (args.serialController && !serial_) {
        serial_ = new PreviewNumCell(LocaleTextUtil::text(QStringLiteral("print_serials")), args.serialController,
                                      args.onSerialChange);
        rows_[serialRow]->layout()->addWidget(serial_);
    }
    if (serial_) {
        serial_->setTitle(LocaleTextUtil::text(QStringLiteral("print_serials")));
        serial_->setCallbacks(args.onSerialChange, {});
    }
    rows_[serialRow]->setVisible(serial_ && args.serialController);

    const bool rangeShown = showRange(args) && args.firstController && args.lastController;
    if (rangeShown && !range_) {
        range_ = new PreviewRangeCell(args.rangeIndex, args.rangeMax, args.firstController, args.lastController,
                                       args.onNumChange, args.onChangeRange);
        rows_[rangeRow]->layout()->addWidget(range_);
    }
    if (range_) {
        range_->setCallbacks(args.onNumChange, args.onChangeRange);
        range_->setRange(args.rangeIndex, args.rangeMax);
    }
    rows_[rangeRow]->setVisible(rangeShown);

    redBlack_ = args.showRedBlack ? new PreviewSwitchCell(LocaleTextUtil::text(QStringLiteral("print_double_color")),
                                                           args.redBlack, args.onRedBlackChange)
                                   : nullptr;
    place(redBlackRow, redBlack_);

    if (!copies_) {
        copies_ = new PreviewNumCell(LocaleTextUtil::text(QStringLiteral("print_copies")), args.copies,
                                      args.onNumChange, args.onCollate);
        rows_[copiesRow]->layout()->addWidget(copies_);
        rows_[copiesRow]->show();
    }
    copies_->setTitle(LocaleTextUtil::text(QStringLiteral("print_copies")));
    copies_->setCallbacks(args.onNumChange, args.onCollate);
    copies_->setCollate(showNumCheck(args), args.collate);

    BNButtonOptions print;
    print.text = LocaleTextUtil::text(QStringLiteral("generic_print"));
    print.textStyle = BNTextStyle{Qt::white, 14, 400, std::nullopt};
    print.fillColor = QColor::fromRgba(0xFF3370FF);
    print.cornerRadius = 8;
    print.height = kPrintHeight;
    print.disabled = !args.canSend;
    print.onTap = args.onPrint;
    auto *button = new BNButton(print);
    delete outer_->replaceWidget(print_, button);
    BNRetire::later(print_);
    print_ = button;
}
