// The data table on screen: a framed, scrollable table of a MaterialTableController with a sticky header and,
// optionally, a frozen tick column in front.
#pragma once

#include "design/bn_checkbox.h"
#include "design/bn_style.h"
#include "design/table_view/material_table_controller.h"
#include "design/table_view/material_table_style.h"

#include <QWidget>

#include <map>
#include <optional>

class QScrollBar;

class MaterialTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kHeaderFill = 0xFFF5F6F8;
    static constexpr QRgb kHeaderText = 0xFF262626;
    static constexpr QRgb kCellText = 0xFF484A4D;
    static constexpr QRgb kDivider = 0xFFDEE0E3;
    static constexpr qreal kDividerWidth = 0.5;
    static constexpr qreal kCellPadding = 3;
    static constexpr int kScrollBarThickness = BNScrollBars::kThickness;

    // The controller outlives the view. style none takes the default look.
    MaterialTableView(MaterialTableController *controller, std::optional<MaterialTableStyle> style = {},
                      bool hideCheckColumn = false, bool checkDisabled = false, QWidget *parent = nullptr);
    ~MaterialTableView() override;

    void setHideCheckColumn(bool hide);
    // Disabled boxes show their values and ignore taps (the import sets it while its data source is missing).
    void setCheckDisabled(bool disabled);
    const MaterialTableStyle &style() const { return m_style; }

    // The shown columns: the tick column (unless hidden) and then the controller's.
    const QList<TableHeadData> &columns() const { return m_columns; }
    bool isShowingTable() const { return !m_columns.isEmpty(); }
    // Column geometry in the view's coordinates, after flex sharing and sideways scrolling; frozen columns stay.
    QRectF headerCellRect(int column) const;
    QRectF rowCellRect(int row, int column) const;
    // The one line a text cell shows, cut with an ellipsis to the column's width.
    QString shownText(int row, int column) const;
    QString headerText(int column) const;

    BNCheckbox *headerCheckbox() const { return m_headerBox; }
    // The box of a shown row while the row is on screen, else none.
    BNCheckbox *rowCheckbox(int row) const;
    QScrollBar *horizontalBar() const { return m_hbar; }
    QScrollBar *verticalBar() const { return m_vbar; }

    QSize sizeHint() const override { return {480, 320}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void rebuild();
    void relayout();
    void clearBoxes();
    void syncBoxes();
    QRectF tableArea() const;
    bool isFrozen(int column) const { return column < m_frozenCount; }
    qreal columnX(int column) const;
    BNCheckbox::Value headerValue() const;
    void paintCell(QPainter &painter, const QRectF &cell, const QString &text, bool header, bool lastColumn) const;

    MaterialTableController *m_controller;
    MaterialTableStyle m_style;
    bool m_hideCheckColumn;
    bool m_checkDisabled;

    QList<TableHeadData> m_columns;
    QList<qreal> m_widths;  // after flex sharing
    QList<qreal> m_offsets; // left edges from the table's left, before scrolling
    int m_frozenCount = 0;
    qreal m_frozenWidth = 0;

    QWidget *m_body;       // the rows' area: clips the row boxes under the header
    QScrollBar *m_hbar;
    QScrollBar *m_vbar;
    BNCheckbox *m_headerBox = nullptr;
    std::map<int, BNCheckbox *> m_rowBoxes;
};
