#include "views/preview/preview_template_left_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_text_controller.h"
#include "views/preview/preview_cells.h"
#include "views/preview/preview_number_cells.h"
#include "views/preview/preview_number_rules.h"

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
enum Row { printerRow, directionRow, mirrorRow, serialRow, rangeRow, redBlackRow, copiesRow };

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
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(kCellSpacing);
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
        m_rows << holder;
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
        m_outer->addWidget(scroll, 1);
    } else {
        m_outer->addWidget(cells);
    }
    m_print = new QWidget;
    m_outer->addWidget(m_print);
    if (!args.pinSend)
        m_outer->addStretch(1);
    apply(args);
}

void PreviewTemplateLeftBar::place(int row, QWidget *cell)
{
    QWidget *holder = m_rows[row];
    const QList<QWidget *> old = holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *gone : old) {
        // A tap may be running inside the old cell; it goes once that returns.
        gone->hide();
        gone->deleteLater();
    }
    if (cell)
        holder->layout()->addWidget(cell);
    holder->setVisible(cell != nullptr);
}

void PreviewTemplateLeftBar::apply(const PreviewLeftBarArgs &args)
{
    place(printerRow, new PreviewPrinterCell(args.printerName, args.printerUsable, args.onChoosePrinter,
                                             args.onPrinterSettings, args.onDebug));
    place(directionRow, new PreviewDirectionCell(args.direction, args.onDirectionChange));
    place(mirrorRow, new PreviewMirrorCell(args.mirror, args.onMirrorChange));

    if (args.serialController && !m_serial) {
        m_serial = new PreviewNumCell(LocaleTextUtil::text(QStringLiteral("print_serials")), args.serialController,
                                      args.onSerialChange);
        m_rows[serialRow]->layout()->addWidget(m_serial);
    }
    if (m_serial) {
        m_serial->setTitle(LocaleTextUtil::text(QStringLiteral("print_serials")));
        m_serial->setCallbacks(args.onSerialChange, {});
    }
    m_rows[serialRow]->setVisible(m_serial && args.serialController);

    const bool rangeShown = showRange(args) && args.firstController && args.lastController;
    if (rangeShown && !m_range) {
        m_range = new PreviewRangeCell(args.rangeIndex, args.rangeMax, args.firstController, args.lastController,
                                       args.onNumChange, args.onChangeRange);
        m_rows[rangeRow]->layout()->addWidget(m_range);
    }
    if (m_range) {
        m_range->setCallbacks(args.onNumChange, args.onChangeRange);
        m_range->setRange(args.rangeIndex, args.rangeMax);
    }
    m_rows[rangeRow]->setVisible(rangeShown);

    m_redBlack = args.showRedBlack ? new PreviewSwitchCell(LocaleTextUtil::text(QStringLiteral("print_double_color")),
                                                           args.redBlack, args.onRedBlackChange)
                                   : nullptr;
    place(redBlackRow, m_redBlack);

    if (!m_copies) {
        m_copies = new PreviewNumCell(LocaleTextUtil::text(QStringLiteral("print_copies")), args.copies,
                                      args.onNumChange, args.onCollate);
        m_rows[copiesRow]->layout()->addWidget(m_copies);
        m_rows[copiesRow]->show();
    }
    m_copies->setTitle(LocaleTextUtil::text(QStringLiteral("print_copies")));
    m_copies->setCallbacks(args.onNumChange, args.onCollate);
    m_copies->setCollate(showNumCheck(args), args.collate);

    BNButtonOptions print;
    print.text = LocaleTextUtil::text(QStringLiteral("generic_print"));
    print.textStyle = BNTextStyle{Qt::white, 14, 400, std::nullopt};
    print.fillColor = QColor::fromRgba(0xFF3370FF);
    print.cornerRadius = 8;
    print.height = kPrintHeight;
    print.disabled = !args.canSend;
    print.onTap = args.onPrint;
    auto *button = new BNButton(print);
    delete m_outer->replaceWidget(m_print, button);
    m_print->hide();
    m_print->deleteLater();
    m_print = button;
}
