#include "vevuzevido/views/nodes/table_cell_field.h"

#include "ostrel/lv_text_layout.h"
#include "label_document/nodes/mv_table_node.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>

#include <cmath>

TableCellField::TableCellField(MvTableNode &table, int row, int column, const QString &text)
    : table_(&table), row_(row), column_(column)
{
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the cell as it leaves any field; a tab character gets into a cell only by paste.
    setTabChangesFocus(true);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    // A thin scrollbar, so that a cell holding more lines than it shows still scrolls.
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; }"
                                 "QScrollBar:vertical { width: 2px; background: transparent; }"
                                 "QScrollBar::handle:vertical { min-height: 1px; background: rgba(0, 0, 0, 96); }"
                                 "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
    setPlainText(text);
    selectAll();
    // The whole text goes into the cell on every change; the undo step comes when the focus leaves.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (table_)
            table_->inputText(row_, column_, toPlainText());
    });
}

void TableCellField::place(QWidget *canvas, const QTransform &toView, const QRectF &textArea, int row, int column,
                           const LvTextStyle &style, Qt::Alignment alignment)
{
    const double zoom = std::hypot(toView.m11(), toView.m12());
    if (!canvas || zoom <= 0)
        return;
    row_ = row;
    column_ = column;
    // A widget cannot turn: a turned table is typed into in an upright field over the cell.
    const QRect geometry = toView.mapRect(textArea).toAlignedRect();
    QFont font = style.font();
    font.setPixelSize(std::max(1, qRound(style.fontSize * zoom)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * zoom);
    font.setUnderline(style.decoration == NodeTextDecoration::underline);
    font.setOverline(style.decoration == NodeTextDecoration::overline);
    font.setStrikeOut(style.decoration == NodeTextDecoration::through);
    const QColor color = style.color;

    // Child widgets are moved after the canvas has finished painting.
    QPointer<QWidget> host = canvas;
    QMetaObject::invokeMethod(
        this,
        [this, host, geometry, font, alignment, color] {
            if (!host || !table_)
                return;
            const bool first = parentWidget() != host;
            if (first)
                setParent(host);
            setGeometry(geometry);
            setFont(font);
            setCursorWidth(qRound(kCursorPixels));
            QTextOption option = document()->defaultTextOption();
            option.setAlignment(alignment);
            document()->setDefaultTextOption(option);
            QPalette colors = palette();
            colors.setColor(QPalette::Text, color);
            setPalette(colors);
            if (first) {
                show();
                raise();
                setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

void TableCellField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (table_)
        table_->onFocusChanged(row_, column_, true);
}

void TableCellField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Another window or the field's own context menu taking the keyboard ends nothing.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (table_)
        table_->onFocusChanged(row_, column_, false);
}

void TableCellField::keyPressEvent(QKeyEvent *event)
{
    // Enter is a line break in a cell; Escape stops typing and keeps what was typed.
    if (event->key() == Qt::Key_Escape && table_) {
        table_->exitInput(row_, column_);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TableCellField *TableCellField::of(const MvTableNode &table)
{
    const auto *handle = dynamic_cast<const TableCellEditField *>(table.cellField());
    return handle ? handle->widget() : nullptr;
}

TableCellEditField::TableCellEditField(MvTableNode &table, int row, int column, const QString &text)
    : field_(new TableCellField(table, row, column, text)), row_(row), column_(column)
{
}

TableCellEditField::~TableCellEditField()
{
    TableCellField *field = field_;
    if (!field)
        return;
    field->release();
    if (field->hasFocus() && field->parentWidget())
        field->parentWidget()->setFocus(Qt::OtherFocusReason);
    field->hide();
    field->deleteLater();
}

int TableCellEditField::row() const
{
    return field_ ? field_->row() : row_;
}

int TableCellEditField::column() const
{
    return field_ ? field_->column() : column_;
}

QString TableCellEditField::text() const
{
    return field_ ? field_->toPlainText() : QString();
}

void TableCellEditField::setText(const QString &text)
{
    if (field_)
        field_->setPlainText(text);
}

void TableCellEditField::place(QPainter &painter, const QRectF &textArea, int row, int column,
                               const LvTextStyle &style, Qt::Alignment alignment)
{
    row_ = row;
    column_ = column;
    if (field_)
        field_->place(dynamic_cast<QWidget *>(painter.device()), painter.worldTransform(), textArea, row, column,
                      style, alignment);
}
