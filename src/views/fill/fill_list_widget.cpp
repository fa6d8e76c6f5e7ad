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

FillVariableWidget::FillVariableWidget(AppFun tag, int index, BNTextController *controller, QWidget *parent)
    : QWidget(parent), m_logic(FillLogic::of(tag)), m_index(index), m_controller(controller)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    BNTextField::Options options;
    options.controller = controller;
    options.onChanged = [this](const QString &text) {
        if (m_syncing || !m_logic || m_index >= m_logic->state().variableRows.size())
            return;
        if (text == m_logic->state().variableRows[m_index].text.value_or(QString()))
            return;
        m_logic->notifyTextChanged(m_index, text);
        refresh();
    };
    m_field = new BNTextField(options, this);
    m_field->editor()->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_mark = new QLabel(this);
    m_mark->setFixedSize(kIconSide, kIconSide);
    row->addWidget(m_mark);
    refresh();
}

bool FillVariableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        emit focusChanged();
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void FillVariableWidget::refresh()
{
    if (!m_logic || m_index >= m_logic->state().variableRows.size())
        return;
    const FillState &state = m_logic->state();
    const WrapperVariableBean &row = state.variableRows[m_index];
    const QString text = row.text.value_or(QString());
    if (m_controller->text() != text) {
        // The controller's text follows the row without counting as an edit.
        m_syncing = true;
        m_controller->setText(text);
        if (QLineEdit *line = m_field->lineEdit())
            line->deselect();
        m_syncing = false;
    }
    const bool scanning = m_logic->isScanning();
    const bool current = state.scanRowIndex == m_index && state.pointerInside;
    if (scanning)
        m_highlighted = current;
    else
        m_highlighted = m_field->editor()->hasFocus()
                        && (state.fillFun == AppFun::fill || (state.fillFun == AppFun::scan_fill && state.pointerInside));
    m_greyed = scanning && !row.scanInput;
    m_markPicture.clear();
    if (scanning && row.scanInput)
        m_markPicture = QLatin1String(state.fillFun == AppFun::scan_gun ? "icon_scan" : "icon_gun")
                        + QLatin1String(current ? "_s.png" : "_n.png");
    m_mark->setPixmap(m_markPicture.isEmpty() ? QPixmap() : AppImages::pixmap(m_markPicture, kIconSide));
    m_mark->setVisible(!m_markPicture.isEmpty());
    update();
}

void FillVariableWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (m_highlighted) {
        QColor glow = QColor::fromRgba(kBlue);
        glow.setAlpha(50);
        painter.setPen(QPen(glow, 4));
        painter.drawRoundedRect(box, 6, 6);
    }
    painter.setPen(m_highlighted ? QPen(QColor::fromRgba(kBlue), 1) : QPen(QColor::fromRgba(kGreyBorder), 1));
    painter.setBrush(m_greyed ? QColor::fromRgba(kGreyFill) : QColor(Qt::white));
    painter.drawRoundedRect(box, 6, 6);
}

FillListWidget::FillListWidget(AppFun tag, QWidget *parent) : QWidget(parent), m_logic(FillLogic::of(tag)), m_tag(tag)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(6);
    m_hint = BNLanguageChange::label(new QLabel(this), [] { return LocaleTextUtil::text(QStringLiteral("hint_scan_var_check")); });
    m_hint->setStyleSheet(QStringLiteral("color: #F53F3F; font-size: 13px;"));
    column->addWidget(m_hint);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(8);
    column->addLayout(m_lines);
    column->addStretch(1);
    connect(m_logic, &FillLogic::rowsChanged, this, &FillListWidget::syncRows);
    connect(m_logic, &FillLogic::updateUI, this, &FillListWidget::refresh);
    syncRows();
}

void FillListWidget::syncRows()
{
    if (!m_logic)
        return;
    QStringList names;
    for (const WrapperVariableBean &row : m_logic->state().variableRows)
        names << variableName(row);
    if (names != m_names || m_rows.size() != names.size()) {
        m_names = names;
        qDeleteAll(m_lineWidgets);
        m_lineWidgets.clear();
        m_rows.clear();
        qDeleteAll(m_controllers);
        m_controllers.clear();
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
            m_controllers << controller;
            auto *field = new FillVariableWidget(m_tag, at, controller, line);
            connect(field, &FillVariableWidget::focusChanged, this, [this] {
                const bool anyFocused = std::any_of(m_rows.cbegin(), m_rows.cend(), [](FillVariableWidget *one) {
                    return one->field()->editor()->hasFocus();
                });
                if (m_logic && anyFocused != m_logic->state().rowFocused)
                    m_logic->onFocusChanged(anyFocused);
            });
            m_rows << field;
            row->addWidget(field, 1);
            m_lines->addWidget(line);
            m_lineWidgets << line;
        }
    }
    refresh();
}

void FillListWidget::refresh()
{
    if (!m_logic)
        return;
    m_hint->setVisible(m_logic->isScanning() && m_logic->checkScanInputEmpty());
    for (FillVariableWidget *row : std::as_const(m_rows))
        row->refresh();
}
