/*
 * Paints the table's cells directly and uses child widgets only for the tick boxes and scroll
 * bars. A controller change runs rebuild, which collects the columns and calls relayout; moving a
 * bar or resizing calls relayout alone. That step works out widths, offsets and scroll ranges,
 * then places the boxes and asks for a repaint. Painting and box placement share the same cell
 * rectangles, which are only meaningful once relayout has filled m_widths and m_offsets.
 */
#include "design/table_view/material_table_view.h"

#include "design/bn_divider_border.h"
#include "design/bn_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace material_table_detail {

QScrollBar *makeBar(Qt::Orientation orientation, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setStyleSheet(BNScrollBars::styleSheet());
    // Stays hidden until relayout finds something to scroll.
    bar->hide();
    return bar;
}

} // namespace material_table_detail

MaterialTableView::MaterialTableView(MaterialTableController *controller, std::optional<MaterialTableStyle> style,
                                     bool hideCheckColumn, bool checkDisabled, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_style(style.value_or(MaterialTableStyle{})),
      m_hideCheckColumn(hideCheckColumn), m_checkDisabled(checkDisabled), m_body(new QWidget(this)),
      m_hbar(material_table_detail::makeBar(Qt::Horizontal, this)),
      m_vbar(material_table_detail::makeBar(Qt::Vertical, this))
{
    m_body->hide();
    connect(m_hbar, &QScrollBar::valueChanged, this, &MaterialTableView::relayout);
    connect(m_vbar, &QScrollBar::valueChanged, this, &MaterialTableView::relayout);
    m_controller->scrollController().horizontal.attach([this](int offset) { m_hbar->setValue(offset); });
    m_controller->scrollController().vertical.attach([this](int offset) { m_vbar->setValue(offset); });
    // Registered under this view as the owner, which is how the destructor finds the listener to
    // remove.
    m_controller->addListener([this] { rebuild(); }, this);
    rebuild();
}

// The controller is borrowed and its callbacks capture this view, so they are cut here. The
// controller must therefore still exist when the view is destroyed.
MaterialTableView::~MaterialTableView()
{
    m_controller->removeListenersOf(this);
    m_controller->scrollController().horizontal.detach();
    m_controller->scrollController().vertical.detach();
}

void MaterialTableView::setHideCheckColumn(bool hide)
{
    if (hide == m_hideCheckColumn)
        return;
    m_hideCheckColumn = hide;
    clearBoxes();
    rebuild();
}

void MaterialTableView::setCheckDisabled(bool disabled)
{
    if (disabled == m_checkDisabled)
        return;
    m_checkDisabled = disabled;
    // A box takes its enabled look when it is made.
    clearBoxes();
    rebuild();
}

void MaterialTableView::rebuild()
{
    m_columns.clear();
    if (!m_controller->isEmpty()) {
        // With the tick column in front, view column 1 is data column 0. Code that reads a row's
        // text must therefore use the column's own index, not its position in m_columns.
        if (!m_hideCheckColumn)
            m_columns.append(TableHeadData::check());
        m_columns.append(m_controller->headDataList());
    }
    relayout();
}

QRectF MaterialTableView::tableArea() const
{
    return QRectF(rect()).marginsRemoved(m_style.padding);
}

qreal MaterialTableView::columnX(int column) const
{
    // Frozen columns ignore the horizontal bar. With the area starting at 8, an offset of 128 and
    // the bar at 50, a scrolling column stands at 86 and a frozen one at 136.
    return tableArea().left() + m_offsets.value(column) - (isFrozen(column) ? 0 : m_hbar->value());
}

QRectF MaterialTableView::headerCellRect(int column) const
{
    return QRectF(columnX(column), tableArea().top(), m_widths.value(column), m_style.rowHeight);
}

QRectF MaterialTableView::rowCellRect(int row, int column) const
{
    const qreal rh = m_style.rowHeight;
    // The extra row height leaves room for the header. With a top of 8, rows 28 high and the bar
    // at 10, row 2 starts at 8 + 28 + 56 - 10 = 82.
    return QRectF(columnX(column), tableArea().top() + rh + row * rh - m_vbar->value(), m_widths.value(column), rh);
}

void MaterialTableView::relayout()
{
    if (!isShowingTable()) {
        clearBoxes();
        m_body->hide();
        m_hbar->hide();
        m_vbar->hide();
        update();
        return;
    }
    const QRectF area = tableArea();
    const qreal rh = m_style.rowHeight;

    // Every column keeps its width; spare width goes to the flexible ones by their share.
    qreal total = 0;
    qreal flexSum = 0;
    for (const TableHeadData &column : std::as_const(m_columns)) {
        total += column.width;
        flexSum += column.flex;
    }
    const qreal spare = area.width() - total;
    m_widths.clear();
    m_offsets.clear();
    qreal x = 0;
    for (const TableHeadData &column : std::as_const(m_columns)) {
        // In an area 400 wide, a tick column of 28 and two columns of 100 leave 172 spare; with
        // flex 0, 1 and 1 the widths become 28, 186 and 186. If the columns are too wide together,
        // nothing shrinks and the horizontal bar takes over.
        const qreal w = column.width + (spare > 0 && flexSum > 0 ? spare * column.flex / flexSum : 0);
        m_offsets.append(x);
        m_widths.append(w);
        x += w;
    }
    // The leading columns with a freeze priority stay in place when the rest scrolls sideways.
    m_frozenCount = 0;
    m_frozenWidth = 0;
    // The run ends at the first column without a priority, so a column with one further right
    // still scrolls.
    while (m_frozenCount < m_columns.size() && m_columns.at(m_frozenCount).freezePriority > 0)
        m_frozenWidth += m_widths.at(m_frozenCount++);

    {
        // Changing a range can clamp the bar's value and emit valueChanged, which is connected to
        // this very method; blocking the signals keeps it from running inside itself.
        const QSignalBlocker hBlock(m_hbar);
        const QSignalBlocker vBlock(m_vbar);
        const int t = kScrollBarThickness;
        m_hbar->setRange(0, qMax(0, qCeil(x - area.width())));
        m_hbar->setPageStep(qMax(1, int(area.width())));
        m_hbar->setSingleStep(int(rh));
        m_hbar->setGeometry(QRectF(area.left(), area.bottom() - t, area.width(), t).toRect());
        m_hbar->setVisible(m_hbar->maximum() > 0);
        const qreal bodyHeight = area.height() - rh;
        // The bar counts pixels, not rows: 20 rows of 28 in a body 300 high give a range of 0 to
        // 260. Rounding up keeps the last fraction of a pixel reachable.
        m_vbar->setRange(0, qMax(0, qCeil(m_controller->rowCount() * rh - bodyHeight)));
        m_vbar->setPageStep(qMax(1, int(bodyHeight)));
        m_vbar->setSingleStep(int(rh));
        m_vbar->setGeometry(QRectF(area.right() - t, area.top() + rh, t, bodyHeight).toRect());
        m_vbar->setVisible(m_vbar->maximum() > 0);
    }
    // The body starts below the header, so the row boxes inside it are clipped at the header's
    // edge when a row is partly scrolled away.
    m_body->setGeometry(area.adjusted(0, rh, 0, 0).toRect());
    m_body->show();
    // The bars lie over the right and bottom edges of the area and would otherwise be covered by
    // the body.
    m_hbar->raise();
    m_vbar->raise();
    syncBoxes();
    update();
}

BNCheckbox::Value MaterialTableView::headerValue() const
{
    const int shown = m_controller->rowCount();
    const int ticked = m_controller->selectedRowCount();
    // Counts shown rows only, so rows hidden by the search do not affect the box. With no rows
    // shown both counts are 0 and it reads ticked; an empty value stands for the mixed state.
    if (ticked == shown)
        return true;
    return ticked > 0 ? BNCheckbox::Value() : BNCheckbox::Value(false);
}

void MaterialTableView::clearBoxes()
{
    // Boxes may be gone while one of them still runs its callback: let the event loop delete them.
    if (m_headerBox) {
        // Hidden at once because deletion waits for the event loop; the pointer is cleared so that
        // syncBoxes makes a new box.
        m_headerBox->hide();
        m_headerBox->deleteLater();
        m_headerBox = nullptr;
    }
    for (auto &[row, box] : m_rowBoxes) {
        box->hide();
        box->deleteLater();
    }
    m_rowBoxes.clear();
}

void MaterialTableView::syncBoxes()
{
    if (m_columns.isEmpty() || !m_columns.first().isCheck()) {
        clearBoxes();
        return;
    }
    // Boxes take this size only when made. That holds up because the tick column has no flex and
    // so never changes width.
    const QSize cell(qRound(m_widths.first()), qRound(m_style.rowHeight));
    if (!m_headerBox) {
        // Tapping the box in either ticked state unticks every shown row (mixed counts as unchecked).
        m_headerBox = BNCheckbox::general(
            [this](BNCheckbox::Value value) { m_controller->selectRowsAll(value.value_or(false)); }, headerValue(),
            m_checkDisabled, cell, true, this);
        m_headerBox->show();
    }
    m_headerBox->setValue(headerValue());
    m_headerBox->move(headerCellRect(0).topLeft().toPoint());

    const qreal rh = m_style.rowHeight;
    const int rows = m_controller->rowCount();
    const int first = qMax(0, int(m_vbar->value() / rh));
    // With rows 28 high, the bar at 40 and a body of 100, rows 1 to 4 are in view. Row 5 would
    // start at 140, exactly on the lower edge, and the - 1 keeps it out.
    const int last = qMin(rows - 1, int((m_vbar->value() + m_body->height() - 1) / rh));
    // Boxes exist only for rows in view, so their number depends on the window's height and not on
    // the size of the sheet.
    for (auto it = m_rowBoxes.begin(); it != m_rowBoxes.end();) {
        if (it->first < first || it->first > last) {
            it->second->hide();
            it->second->deleteLater();
            it = m_rowBoxes.erase(it);
        } else {
            ++it;
        }
    }
    const QList<MaterialTableController::Row> &shown = m_controller->rowDataList();
    for (int row = first; row <= last; ++row) {
        // Looking up a row without a box inserts a null entry, which the reference then fills in
        // place.
        BNCheckbox *&box = m_rowBoxes[row];
        const bool selected = shown.at(row)->selected;
        if (!box) {
            box = BNCheckbox::general(
                [this, row](BNCheckbox::Value value) { m_controller->selectRowChanged(value.value_or(false), row); },
                selected, m_checkDisabled, cell, false, m_body);
            box->show();
        }
        // Boxes are kept by position among the shown rows, so after a new search the same box may
        // stand for another record and needs that record's tick.
        box->setValue(selected);
        // The cell rectangle is in this view's coordinates, but the box is a child of the body, so
        // the body's position is taken off.
        box->move(rowCellRect(row, 0).topLeft().toPoint() - m_body->pos());
    }
}

BNCheckbox *MaterialTableView::rowCheckbox(int row) const
{
    // Rows scrolled out of view have no box and give nullptr.
    const auto it = m_rowBoxes.find(row);
    return it == m_rowBoxes.end() ? nullptr : it->second;
}

QString MaterialTableView::headerText(int column) const
{
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).isCheck())
        return {};
    const BNTextStyle style{QColor::fromRgba(kHeaderText), m_style.fontSize, 600, std::nullopt};
    // The padding is taken off on both sides, matching the text rectangle in paintCell, so the
    // shortened text fits what is drawn.
    return QFontMetricsF(style.font())
        .elidedText(m_columns.at(column).name, Qt::ElideRight, m_widths.value(column) - 2 * kCellPadding);
}

QString MaterialTableView::shownText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).isCheck() || row < 0 ||
        row >= m_controller->rowCount())
        return {};
    QString value = m_controller->rowDataList().at(row)->valueAt(m_columns.at(column).index);
    // Line breaks become spaces to keep the cell on one line; each character is replaced by
    // itself, so a carriage return and line feed pair leaves two spaces.
    for (QChar &c : value) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    const BNTextStyle style{QColor::fromRgba(kCellText), m_style.fontSize, 400, std::nullopt};
    return QFontMetricsF(style.font()).elidedText(value, Qt::ElideRight, m_widths.value(column) - 2 * kCellPadding);
}

void MaterialTableView::paintCell(QPainter &painter, const QRectF &cell, const QString &text, bool header,
                                  bool lastColumn) const
{
    painter.fillRect(cell, header ? QColor::fromRgba(kHeaderFill) : QColor(Qt::white));
    if (!text.isEmpty()) {
        const BNTextStyle style{QColor::fromRgba(header ? kHeaderText : kCellText), m_style.fontSize,
                                header ? 600 : 400, std::nullopt};
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    using enum DividerBorderPosition;
    // The last column gets no right-hand line, since no column follows it.
    const BNDividerBorder divider = lastColumn ? BNDividerBorder(kDividerWidth, QColor::fromRgba(kDivider), {bottom})
                                               : BNDividerBorder(kDividerWidth, QColor::fromRgba(kDivider),
                                                                 {bottom, right});
    divider.paint(painter, cell);
}

void MaterialTableView::paintEvent(QPaintEvent *)
{
    if (!isShowingTable())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), m_style.borderRadius, m_style.borderRadius);
    painter.fillPath(frame, m_style.color);
    const QRectF area = tableArea();
    painter.fillRect(area, Qt::white);

    const int count = int(m_columns.size());
    const qreal rh = m_style.rowHeight;
    const QRectF body = area.adjusted(0, rh, 0, 0);
    const QRectF header(area.left(), area.top(), area.width(), rh);
    const int rows = m_controller->rowCount();
    // The same visible range as in syncBoxes, so painted rows and their boxes match.
    const int first = qMax(0, int(m_vbar->value() / rh));
    const int last = qMin(rows - 1, int((m_vbar->value() + body.height() - 1) / rh));

    // Scrolling columns first, under the frozen ones; the header over the rows.
    const auto paintColumns = [&](bool headerRow, bool frozen) {
        painter.save();
        const QRectF clip = headerRow ? header : body;
        // Scrolling columns are clipped where the frozen block ends, so a column pushed left
        // cannot show through beneath it.
        painter.setClipRect(frozen ? clip : clip.adjusted(m_frozenWidth, 0, 0, 0));
        for (int c = frozen ? 0 : m_frozenCount; c < (frozen ? m_frozenCount : count); ++c) {
            const bool lastColumn = c == count - 1;
            if (headerRow) {
                paintCell(painter, headerCellRect(c), headerText(c), true, lastColumn);
                continue;
            }
            for (int r = first; r <= last; ++r)
                paintCell(painter, rowCellRect(r, c), shownText(r, c), false, lastColumn);
        }
        painter.restore();
    };
    // The rows are painted before the header, and within each the frozen columns come last, so
    // whatever must stay on top is drawn later.
    for (bool headerRow : {false, true}) {
        paintColumns(headerRow, false);
        paintColumns(headerRow, true);
    }
}

void MaterialTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Spare width, bar ranges and the set of visible rows all depend on the size.
    relayout();
}

void MaterialTableView::wheelEvent(QWheelEvent *event)
{
    if (!isShowingTable()) {
        // An ignored wheel event goes on to the parent, which can scroll instead.
        event->ignore();
        return;
    }
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = delta.transposed();
    // Qt reports 120 units for a usual wheel notch, so one notch moves three rows, or 84 pixels at
    // a row height of 28.
    const qreal stepsPerNotch = 3 * m_style.rowHeight / 120.0;
    // A positive delta means turning the wheel away from the user, which goes back towards the
    // start, hence the subtraction. The bar clamps values outside its range.
    m_hbar->setValue(m_hbar->value() - qRound(delta.x() * stepsPerNotch));
    m_vbar->setValue(m_vbar->value() - qRound(delta.y() * stepsPerNotch));
    event->accept();
}
