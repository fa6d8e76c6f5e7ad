// The text field shown over a table cell while the cell is typed into on the canvas.
#pragma once

#include "label_document/entity/mv_node_editor.h"

#include <QPlainTextEdit>
#include <QPointer>

class MvTableNode;
class QTransform;

class TableCellField : public QPlainTextEdit {
public:
    // The cursor looks this wide (screen pixels) at any zoom.
    static constexpr double kCursorPixels = MvCellEditField::kCursorPixels;

    // Starts with the cell's text, all of it selected; the field gets its parent, the canvas view, the
    // first time the table is painted there.
    TableCellField(MvTableNode &table, int row, int column, const QString &text);

    int row() const { return row_; }
    int column() const { return column_; }
    // The table lets go of the field: from now on nothing reaches the table.
    void release() { table_ = nullptr; }
    // The field widget over the table's cell being typed into, else none.
    static TableCellField *of(const MvTableNode &table);

    // Lays the field over the cell's text area (table coordinates), as the canvas shows it through toView.
    void place(QWidget *canvas, const QTransform &toView, const QRectF &textArea, int row, int column,
               const LvTextStyle &style, Qt::Alignment alignment);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MvTableNode *table_;
    int row_;
    int column_;
};

// The editor's handle on a cell's field, owned by the table: letting go of it removes the field.
class TableCellEditField : public MvCellEditField {
public:
    TableCellEditField(MvTableNode &table, int row, int column, const QString &text);
    ~TableCellEditField() override;

    int row() const override;
    int column() const override;
    QString text() const override;
    void setText(const QString &text) override;
    void place(QPainter &painter, const QRectF &textArea, int row, int column, const LvTextStyle &style,
               Qt::Alignment alignment) override;
    TableCellField *widget() const { return field_; }

private:
    QPointer<TableCellField> field_;
    int row_;
    int column_;
};
