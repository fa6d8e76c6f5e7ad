#include "views/preview/preview_number_cells.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_click.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/preview/preview_cells.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <QVBoxLayout>

namespace {

constexpr int kBoxHeight = 32;
constexpr int kNumBoxWidth = 120;
constexpr int kRangeFieldWidth = 65;

// Whatever is typed or pasted keeps only its digits, up to a limit.
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(int maxLength) : m_maxLength(maxLength) {}
    State validate(QString &input, int &pos) const override
    {
        QString digits;
        for (const QChar c : input)
            if (c.isDigit() && c.unicode() < 128 && (m_maxLength < 0 || digits.size() < m_maxLength))
                digits += c;
        if (digits != input) {
            pos = std::min(pos, int(digits.size()));
            input = digits;
        }
        return Acceptable;
    }

private:
    int m_maxLength;
};

// The white framed box around a field and its arrows.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(0xFFDCDCDC), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// A field with its up and down arrows in a framed box of the given width.
QWidget *fieldBox(BNTextController *controller, int maxLength, int width, std::function<void(bool up)> onArrow,
                  BNTextField *&field, std::function<void()> onEdited)
{
    auto *box = new FieldBox;
    box->setFixedSize(width, kBoxHeight);
    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(0xFF484A4D);
    options.inputFormatter = new DigitsValidator(maxLength);
    options.onChanged = [onEdited = std::move(onEdited)](const QString &) {
        if (onEdited)
            onEdited();
    };
    field = new BNTextField(options);
    auto *arrows = new QWidget;
    arrows->setFixedSize(14, 24);
    auto *arrowColumn = new QVBoxLayout(arrows);
    arrowColumn->setContentsMargins(0, 0, 0, 0);
    arrowColumn->setSpacing(2);
    arrowColumn->addWidget(new BNClick(preview_cells::picture(QStringLiteral("arrow_data_up.png"), {14, 11}),
                                       [onArrow] { onArrow(true); }));
    arrowColumn->addWidget(new BNClick(preview_cells::picture(QStringLiteral("arrow_data_down.png"), {14, 11}),
                                       [onArrow] { onArrow(false); }));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 0, 5, 0);
    row->setSpacing(2);
    row->addWidget(field, 1);
    row->addWidget(arrows);
    return box;
}

void watchFocus(BNTextField *field, QObject *watcher)
{
    if (field->lineEdit())
        field->lineEdit()->installEventFilter(watcher);
}

// A cell going away is no loss of focus to correct.
void unwatchFocus(BNTextField *field, QObject *watcher)
{
    if (field->lineEdit())
        field->lineEdit()->removeEventFilter(watcher);
}

QVBoxLayout *cellColumn(QWidget *cell, const QString &title)
{
    cell->setFixedHeight(kPreviewCellHeight);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(preview_cells::heading(title));
    return column;
}

} // namespace

PreviewNumCell::PreviewNumCell(const QString &title, BNTextController *controller, std::function<void()> onChange,
                               std::function<void()> onCollate, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onChange(std::move(onChange)), m_onCollate(std::move(onCollate))
{
    QVBoxLayout *column = cellColumn(this, title);
    m_title = qobject_cast<QLabel *>(column->itemAt(0)->widget());
    m_row = new QHBoxLayout;
    m_row->setSpacing(5);
    m_row->addWidget(fieldBox(controller, PreviewNumberRules::maxLength, kNumBoxWidth,
                              [this](bool up) { up ? tapUp() : tapDown(); }, m_field,
                              [this] {
                                  if (m_onChange)
                                      m_onChange();
                              }));
    m_row->addStretch(1);
    column->addLayout(m_row);
    watchFocus(m_field, this);
}

PreviewNumCell::~PreviewNumCell()
{
    unwatchFocus(m_field, this);
}

void PreviewNumCell::setCallbacks(std::function<void()> onChange, std::function<void()> onCollate)
{
    m_onChange = std::move(onChange);
    m_onCollate = std::move(onCollate);
}

void PreviewNumCell::setCollate(bool show, bool ticked)
{
    if (show == m_showCollate && ticked == m_ticked && (m_collate != nullptr) == show)
        return;
    m_showCollate = show;
    m_ticked = ticked;
    if (m_collate) {
        m_collate->hide();
        m_collate->deleteLater();
        m_collate = nullptr;
    }
    if (!show)
        return;
    m_collate = new PreviewCheckBox(LocaleTextUtil::text(QStringLiteral("print_by_num")), ticked, [this] {
        if (m_onCollate)
            m_onCollate();
    });
    m_row->insertWidget(1, m_collate);
}

void PreviewNumCell::tapUp()
{
    if (!m_controller)
        return;
    if (const auto text = PreviewNumberRules::up(m_controller->text())) {
        m_controller->setText(*text);
        if (PreviewNumberRules::reportsArrow(*text) && m_onChange)
            m_onChange();
    }
}

void PreviewNumCell::tapDown()
{
    if (!m_controller)
        return;
    if (const auto text = PreviewNumberRules::down(m_controller->text())) {
        m_controller->setText(*text);
        if (PreviewNumberRules::reportsArrow(*text) && m_onChange)
            m_onChange();
    }
}

void PreviewNumCell::checkInput()
{
    if (!m_controller)
        return;
    m_controller->setText(PreviewNumberRules::checkInput(m_controller->text()));
    if (m_onChange)
        m_onChange();
}

bool PreviewNumCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        checkInput();
    return QWidget::eventFilter(watched, event);
}

PreviewRangeCell::PreviewRangeCell(int range, int rangeMax, BNTextController *from, BNTextController *to,
                                   std::function<void()> onChange, std::function<void(int)> onChangeRange,
                                   QWidget *parent)
    : QWidget(parent), m_range(range), m_rangeMax(rangeMax), m_from(from), m_to(to), m_onChange(std::move(onChange)),
      m_onChangeRange(std::move(onChangeRange)),
      m_entries{{LocaleTextUtil::text(QStringLiteral("generic_all")), 0},
                {LocaleTextUtil::text(QStringLiteral("print_page_current")), 1},
                {LocaleTextUtil::text(QStringLiteral("print_page_range")), 2}}
{
    QVBoxLayout *column = cellColumn(this, LocaleTextUtil::text(QStringLiteral("print_print_range")));
    auto *row = new QHBoxLayout;
    row->setSpacing(5);

    auto *drop = new FieldBox;
    drop->setFixedSize(kNumBoxWidth, kBoxHeight);
    auto *dropRow = new QHBoxLayout(drop);
    dropRow->setContentsMargins(10, 0, 10, 0);
    m_dropDownText = new QLabel;
    m_dropDownText->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px;"));
    dropRow->addWidget(m_dropDownText, 1);
    dropRow->addWidget(preview_cells::picture(QStringLiteral("arrow_data_down.png"), {14, 11}));
    m_dropDown = new BNClick(drop, [this] { pick(); }, BNClickOptions{4, std::nullopt, std::nullopt});
    row->addWidget(m_dropDown);

    m_fields = new QWidget;
    auto *fields = new QHBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(5);
    const auto edited = [this] {
        if (m_onChange)
            m_onChange();
    };
    using Field = PreviewNumberRules::Field;
    fields->addWidget(fieldBox(from, -1, kRangeFieldWidth, [this](bool up) { tap(Field::from, up); }, m_fromField, edited));
    auto *tilde = new QLabel(QStringLiteral("～"));
    tilde->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 16px;"));
    fields->addWidget(tilde);
    fields->addWidget(fieldBox(to, -1, kRangeFieldWidth, [this](bool up) { tap(Field::to, up); }, m_toField, edited));
    row->addWidget(m_fields);
    row->addStretch(1);
    column->addLayout(row);
    watchFocus(m_fromField, this);
    watchFocus(m_toField, this);
    setRange(range, rangeMax);
}

PreviewRangeCell::~PreviewRangeCell()
{
    unwatchFocus(m_fromField, this);
    unwatchFocus(m_toField, this);
}

void PreviewRangeCell::setRange(int range, int rangeMax)
{
    m_range = range;
    m_rangeMax = rangeMax;
    for (const auto &[label, value] : m_entries)
        if (value == range)
            m_dropDownText->setText(label);
    m_fields->setVisible(range == 2);
}

void PreviewRangeCell::setCallbacks(std::function<void()> onChange, std::function<void(int)> onChangeRange)
{
    m_onChange = std::move(onChange);
    m_onChangeRange = std::move(onChangeRange);
}

void PreviewRangeCell::pick()
{
    BNPickerOptions options;
    options.targetContext = m_dropDown;
    for (int at = 0; at < m_entries.size(); ++at)
        if (m_entries[at].second == m_range)
            options.selectedIndex = at;
    BNDialogHelper::showSinglePickerDialog<std::pair<QString, int>>(
        [](const std::pair<QString, int> &entry) { return entry.first; }, m_entries, options)
        .then(this, [this](const std::optional<std::pair<QString, int>> &picked) {
            if (picked && m_onChangeRange)
                m_onChangeRange(picked->second);
        });
}

PreviewNumberRules::Range PreviewRangeCell::texts() const
{
    return {m_from ? m_from->text() : QString(), m_to ? m_to->text() : QString()};
}

void PreviewRangeCell::setTexts(const PreviewNumberRules::Range &range)
{
    if (m_from)
        m_from->setText(range.from);
    if (m_to)
        m_to->setText(range.to);
}

void PreviewRangeCell::tap(PreviewNumberRules::Field field, bool up)
{
    const PreviewNumberRules::Range before = texts();
    const auto after = up ? PreviewNumberRules::rangeUp(before, field, m_rangeMax)
                          : PreviewNumberRules::rangeDown(before, field, m_rangeMax);
    if (after)
        setTexts(*after);
    if (PreviewNumberRules::reportsRange(texts()) && m_onChange)
        m_onChange();
}

void PreviewRangeCell::checkInput()
{
    setTexts(PreviewNumberRules::checkRange(texts(), m_rangeMax));
    if (m_onChange)
        m_onChange();
}

bool PreviewRangeCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Moving from one field to the other is not leaving the cell.
        QWidget *focus = QApplication::focusWidget();
        const bool stillInside = focus && (focus == m_fromField->lineEdit() || focus == m_toField->lineEdit());
        if (!stillInside)
            checkInput();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewNumCell::setTitle(const QString &title)
{
    if (m_title)
        m_title->setText(title);
}
