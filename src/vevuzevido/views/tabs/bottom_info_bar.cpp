/*
 * Shows the label's size and columns, the printer button and the pointer's position in one row.
 * bBuild creates the row on its first call and afterwards only refreshes the texts, except for the
 * printer button, whose options are put together anew each time. PositionText also refreshes
 * itself on every hover event of the controller. Pressing the printer button starts an
 * asynchronous choice in the host, and a result of true makes the controller notify its listeners.
 */
#include "vevuzevido/views/tabs/bottom_info_bar.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_divider.h"
#include "ostrel/locale_marks.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace bottom_info_bar_detail {

constexpr int kLeftInset = 16;
constexpr int kPositionGap = 8;
constexpr int kPrinterGap = 10;
constexpr QRgb kPrinterGround = 0xFFF5F5F5;

BNTextStyle greyStyle()
{
    return BNTextStyle{QColor::fromRgba(tab_bar_kit::kGreyText), 12, 400, std::nullopt};
}

BNTextStyle themeStyle()
{
    const MvTextStyle text = MivoraTheme::textStyle(MivoraTheme::instance().textColor);
    return BNTextStyle{text.color, text.fontSize, text.weight, std::nullopt};
}

// The colour is read from the theme at the moment the divider is made. Margins of 9 above and
// below leave 18 of the bar's 36 pixels.
LabelDivider *divider(QWidget *parent)
{
    LabelDividerOptions options;
    options.margin = QMargins(20, 9, 20, 9);
    options.color = MivoraTheme::instance().dividerColor;
    return new LabelDivider(options, parent);
}

} // namespace bottom_info_bar_detail

using namespace bottom_info_bar_detail;

PositionText::PositionText(MivoraController *controller, QWidget *parent)
    : QWidget(parent), controller_(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    location_ = tab_bar_kit::label(QString(), themeStyle(), this);
    row->addWidget(location_);
    x_ = tab_bar_kit::label(QString(), greyStyle(), this);
    y_ = tab_bar_kit::label(QString(), greyStyle(), this);
    // Room for the widest coordinate, so that the row does not jump, nor cut a value, as the pointer moves.
    const int widest = x_->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000inch"));
    // A minimum rather than a fixed width, so a longer text can still widen its label.
    x_->setMinimumWidth(widest);
    y_->setMinimumWidth(widest);
    row->addWidget(x_);
    row->addSpacing(kPositionGap);
    row->addWidget(y_);
    // The connection ends with this view, so a disposed frame leaves nothing on the controller.
    connect(controller, &InfiniteCanvasController::hoverEvent, this, &PositionText::rebuild);
    // Fills the texts at once, as no hover event may come for a while.
    rebuild();
}

QString PositionText::xText() const
{
    return x_->text();
}

QString PositionText::yText() const
{
    return y_->text();
}

void PositionText::rebuild()
{
    // The caption does not need the controller, so it is set before the check. Once the controller
    // is gone, the coordinates keep their last values.
    location_->setText(LocaleMarks::editor().caption(osTr(QStringLiteral("bbar_location"))));
    if (!controller_)
        return;
    // The stored mouse position goes through toLocal first, so the numbers shown are measured on
    // the label and not in the view.
    const QPointF local = controller_->toLocal(controller_->mousePosition);
    x_->setText(MvEditorUnits::ptToTypeUnit(*controller_, local.x()));
    y_->setText(MvEditorUnits::ptToTypeUnit(*controller_, local.y()));
}

BottomInfoBar::BottomInfoBar(QWidget *parent) : LabelComponent(parent) {}

QString BottomInfoBar::labelText(const MivoraController &controller)
{
    constexpr int kPrecision = 2;
    const QSizeF size = controller.canvasSize;
    const QString width = MvUnitUtil::decimal0(MvEditorUnits::ptToType(controller, size.width(), kPrecision));
    const QString height = MvUnitUtil::decimal0(MvEditorUnits::ptToType(controller, size.height(), kPrecision));
    // The count follows the columns' caption, which reads right for one column as for several in every
    // language, where a noun after the count would need its plural forms.
    const LocaleMarks marks = LocaleMarks::editor();
    // With a width of "50", a height of "30", the unit "mm" and one column, the two captions are
    // given "50*30mm" and "1". The marks between caption and value, and the comma between the two
    // parts, come from the language.
    return marks.labelled(osTr(QStringLiteral("bbar_label")), width + QLatin1Char('*') + height + controller.unit.name()) +
           marks.comma() + marks.labelled(osTr(QStringLiteral("label_column")), QString::number(controller.columnCount));
}

// Null until the first bBuild. As every build sets the slot again, ask for the button when it is
// needed instead of keeping the pointer.
LabelButton *BottomInfoBar::printerButton() const
{
    return printerSlot_ ? printerSlot_->button() : nullptr;
}

QString BottomInfoBar::labelTextShown() const
{
    return label_ ? label_->text() : QString();
}

void BottomInfoBar::bBuild(const MivoraTheme &, MivoraController &controller)
{
    // The labels and the layout are made once. Later builds reuse them, so their pointers stay
    // valid for the life of the bar.
    if (!row_) {
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(kLeftInset, 0, 0, 0);
        row_->setSpacing(0);
        label_ = tab_bar_kit::label(QString(), themeStyle(), this);
        row_->addWidget(label_);
        row_->addWidget(divider(this));
        printerTitle_ = tab_bar_kit::label(QString(), greyStyle(), this);
        row_->addWidget(printerTitle_);
        row_->addSpacing(kPrinterGap);
        printerSlot_ = new tab_bar_kit::ButtonSlot(this);
        row_->addWidget(printerSlot_);
        row_->addWidget(divider(this));
        position_ = new PositionText(&controller, this);
        row_->addWidget(position_);
        // The stretch takes the spare width, which keeps the pieces together at the left.
        row_->addStretch(1);
    }
    label_->setText(labelText(controller));
    printerTitle_->setText(osTr(QStringLiteral("printer")));
    // The language or the unit may have changed without the pointer moving, so the position is
    // written again here too.
    position_->rebuild();

    // The host's printer view may show another printer now: the button is made again around it.
    LabelButtonOptions options;
    options.width = kPrinterButtonWidth;
    options.height = kPrinterButtonHeight;
    options.color = QColor::fromRgba(kPrinterGround);
    options.border = BNBorderSide{1, QColor::fromRgba(tab_bar_kit::kLightGreyBorder)};
    options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The host may offer no builder, and a builder may return no widget. Both cases end in the
    // blank widget below.
    if (const MvViewBuilder view = controller.config->host()->builderBottomBarPrinterChild())
        options.child = view(nullptr);
    // The width below reads the child's size hint, so there must be a child. A blank QWidget hints
    // -1, which with a border of 1 on each side gives 1 and is raised to 180. A child hinting 200
    // gives 202, and one hinting 400 is held at 260.
    if (!options.child)
        options.child = new QWidget;
    // The hint standing for a missing printer is a caption and reads whole; a printer's own name elides
    // past the widest box.
    options.width = std::clamp(options.child->sizeHint().width() + 2 * int(std::ceil(options.border->width)),
                               kPrinterButtonWidth, kPrinterButtonMaxWidth);
    // The button can outlive the controller, so the press handler keeps a guarded pointer and does
    // nothing once the controller is gone.
    QPointer<MivoraController> target(&controller);
    options.onPressed = [target] {
        if (!target)
            return;
        // The controller is the watcher's parent, so a choice still open when the controller goes
        // away takes the watcher with it.
        auto *watcher = new QFutureWatcher<std::optional<bool>>(target);
        QObject::connect(watcher, &QFutureWatcherBase::finished, target, [watcher, target] {
            // Deleted later because this code runs inside the watcher's own signal.
            watcher->deleteLater();
            // A cancelled future finishes without a result, and reading one would be invalid. It
            // counts as no choice, and like false it notifies nobody.
            const std::optional<bool> chosen = watcher->future().resultCount() ? watcher->result() : std::nullopt;
            if (target && chosen.value_or(false))
                target->notifyListeners();
        });
        // The future is set after connecting, so that one which finishes at once is not missed.
        watcher->setFuture(target->config->host()->onBottomBarPrinter());
    };
    printerSlot_->set(options);
}

void BottomInfoBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Qt paints a parent before its children, so this ground lies beneath the labels and the
    // button.
    tab_bar_kit::paintGround(painter, rect(), Qt::TopEdge);
}
