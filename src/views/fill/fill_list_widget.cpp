/*
 * Shows one editable line per variable row of the logic and keeps both sides in step. Typing goes
 * from a field through notifyTextChanged() into the state; changes come back by rowsChanged, which
 * rebuilds the lines if the names differ, or by updateUI, which only refreshes them. Focus travels
 * from the editor's event filter by focusChanged to the list, which tells the logic. A field knows
 * its row by index alone, so the index is checked against the current rows before each use.
 */
#include "views/fill/fill_list_widget.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_language_change.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/fill/fill_logic.h"
#include "views/main/app_images.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kGreyBorder = 0xFFE5E6EB;
constexpr QRgb kGreyFill = 0xFFF2F3F5;
constexpr int kNameWidth = 120;

QString variableName(const WrapperVariableBean &row)
{
    return row.variableLink ? row.variableLink->variable : QString();
}

} // namespace

FillVariableWidget::FillVariableWidget(FillLogic *logic, int index, BNTextController *controller, QWidget *parent)
    : QWidget(parent), logic_(logic), index_(index), controller_(controller)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    BNTextField::Options options;
    options.controller = controller;
    options.onChanged = [this](const QString &text) {
        // Three cases are not edits to pass on: the text refresh() is just setting, a logic
        // already destroyed, and an index beyond the rows, which may have shrunk before the list
        // rebuilt its lines.
        if (syncing_ || !logic_ || index_ >= logic_->state().variableRows.size())
            return;
        // An unset text counts as empty, so a row without a text is not given an empty one just
        // because the field reports no content.
        if (text == logic_->state().variableRows[index_].text.value_or(QString()))
            return;
        logic_->notifyTextChanged(index_, text);
        refresh();
    };
    field_ = new BNTextField(options, this);
    // Focus goes to the inner editor and not to this widget, so its events have to be watched
    // there.
    field_->editor()->installEventFilter(this);
    row->addWidget(field_, 1);
    mark_ = new QLabel(this);
    mark_->setFixedSize(kIconSide, kIconSide);
    row->addWidget(mark_);
    refresh();
}

bool FillVariableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Qt has already moved the focus when these events arrive, so hasFocus() gives the new
        // state. The list hears of it first, so that refresh() draws from a state the logic has
        // brought up to date.
        emit focusChanged();
        refresh();
    }
    // The event is only observed; the editor still gets it.
    return QWidget::eventFilter(watched, event);
}

void FillVariableWidget::refresh()
{
    if (!logic_ || index_ >= logic_->state().variableRows.size())
        return;
    const FillState &state = logic_->state();
    const WrapperVariableBean &row = state.variableRows[index_];
    const QString text = row.text.value_or(QString());
    // The text is set only when it differs. After the user's own typing both are equal, so the
    // cursor stays where it is.
    if (controller_->text() != text) {
        // The controller's text follows the row without counting as an edit.
        syncing_ = true;
        controller_->setText(text);
        if (QLineEdit *line = field_->lineEdit())
            line->deselect();
        syncing_ = false;
    }
    const bool scanning = logic_->isScanning();
    const bool current = state.scanRowIndex == index_ && state.pointerInside;
    // While scanning, the highlight follows the row being scanned, if the pointer is inside, and
    // ignores the focus. Otherwise it follows the focus, which in scan_fill also needs the pointer
    // inside: a focused field there loses its blue frame when the pointer leaves.
    if (scanning)
        highlighted_ = current;
    else
        highlighted_ = field_->editor()->hasFocus()
                        && (state.fillFun == AppFun::fill || (state.fillFun == AppFun::scan_fill && state.pointerInside));
    // During scanning, rows that take no scan input are greyed and get no mark.
    greyed_ = scanning && !row.scanInput;
    markPicture_.clear();
    // The name is put together from mode and position: the current row in scan_gun gives
    // "icon_scan_s.png", any other marked row there "icon_scan_n.png"; the other modes use
    // "icon_gun".
    if (scanning && row.scanInput)
        markPicture_ = QLatin1String(state.fillFun == AppFun::scan_gun ? "icon_scan" : "icon_gun")
                        + QLatin1String(current ? "_s.png" : "_n.png");
    mark_->setPixmap(markPicture_.isEmpty() ? QPixmap() : AppImages::pixmap(markPicture_, kIconSide));
    mark_->setVisible(!markPicture_.isEmpty());
    update();
}

void FillVariableWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the glow: its 4 pixel pen is centred on the box's edge, so 2
    // pixels reach outwards, just to the widget's border.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (highlighted_) {
        QColor glow = QColor::fromRgba(kBlue);
        glow.setAlpha(50);
        painter.setPen(QPen(glow, 4));
        painter.drawRoundedRect(box, 6, 6);
    }
    painter.setPen(highlighted_ ? QPen(QColor::fromRgba(kBlue), 1) : QPen(QColor::fromRgba(kGreyBorder), 1));
    // Drawn over the glow, so the fill covers its inner half and only the outer part shows.
    painter.setBrush(greyed_ ? QColor::fromRgba(kGreyFill) : QColor(Qt::white));
    painter.drawRoundedRect(box, 6, 6);
}

FillListWidget::FillListWidget(FillLogic *logic, QWidget *parent) : QWidget(parent), logic_(logic)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(6);
    hint_ = BNLanguageChange::label(new QLabel(this), [] { return LocaleTextUtil::text(QStringLiteral("hint_scan_var_check")); });
    hint_->setStyleSheet(QStringLiteral("color: #F53F3F; font-size: 13px;"));
    column->addWidget(hint_);
    lines_ = new QVBoxLayout;
    lines_->setSpacing(8);
    column->addLayout(lines_);
    column->addStretch(1);
    connect(logic_, &FillLogic::rowsChanged, this, &FillListWidget::syncRows);
    connect(logic_, &FillLogic::updateUI, this, &FillListWidget::refresh);
    // The signals only tell of later changes, so the first lines are built here.
    syncRows();
}

void FillListWidget::syncRows()
{
    if (!logic_)
        return;
    QStringList names;
    for (const WrapperVariableBean &row : logic_->state().variableRows)
        names << variableName(row);
    // Names are compared in order. If only texts or marks have changed, the existing fields stay,
    // and with them the focus and the cursor.
    if (names != names_ || rows_.size() != names.size()) {
        names_ = names;
        // Deleting a line also deletes the field in it. The controllers go afterwards, as the
        // fields use them, and have to be deleted separately because they belong to the list and
        // not to a line.
        qDeleteAll(lineWidgets_);
        lineWidgets_.clear();
        rows_.clear();
        qDeleteAll(controllers_);
        controllers_.clear();
        for (int at = 0; at < names.size(); ++at) {
            auto *line = new QWidget(this);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            auto *name = new QLabel(names[at], line);
            name->setFixedWidth(kNameWidth);
            name->setWordWrap(true);
            name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
            row->addWidget(name);
            auto *controller = new BNTextController(this);
            controllers_ << controller;
            auto *field = new FillVariableWidget(logic_, at, controller, line);
            connect(field, &FillVariableWidget::focusChanged, this, [this] {
                // All rows are asked, not just the sender. Moving from one field to the next
                // leaves the answer true, so the logic is told only when the list as a whole gains
                // or loses the focus.
                const bool anyFocused = std::any_of(rows_.cbegin(), rows_.cend(), [](FillVariableWidget *one) {
                    return one->field()->editor()->hasFocus();
                });
                if (logic_ && anyFocused != logic_->state().rowFocused)
                    logic_->onFocusChanged(anyFocused);
            });
            rows_ << field;
            row->addWidget(field, 1);
            lines_->addWidget(line);
            lineWidgets_ << line;
        }
    }
    // Runs whether or not the lines were rebuilt, since new texts can arrive under unchanged
    // names.
    refresh();
}

void FillListWidget::refresh()
{
    if (!logic_)
        return;
    hint_->setVisible(logic_->isScanning() && logic_->checkScanInputEmpty());
    for (FillVariableWidget *row : std::as_const(rows_))
        row->refresh();
}
