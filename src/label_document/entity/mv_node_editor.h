// What a document node asks of the editor controller it is edited in: unique names for copies and the text
// fields typed into on the canvas view. The editor controller answers it; a node outside an editor (printing,
// the tools) has none and is never typed into, so the document nodes link no widgets.
#pragma once

#include "ostrel/lv_enums.h"

#include <QRectF>
#include <QString>

#include <memory>

class MvTableNode;
class MvTextNode;
class QPainter;
struct LvTextStyle;

// The field over a text node while its text is typed in place. The node owns it while it is edited; letting
// go of it removes it from the canvas view.
class MvTextEditField {
public:
    virtual ~MvTextEditField() = default;
    // Shows the text, all of it selected, and takes the keyboard.
    virtual void begin(const QString &text) = 0;
    // Lays the field over the node (of the given size) as the painter's device shows it; a device that is not
    // the canvas view keeps no field.
    virtual void place(QPainter &painter, const QSizeF &size) = 0;
    // The node lets go of the field without a trace: nothing typed or focused reaches the node any more.
    virtual void release() = 0;
};

// The field over a table cell while the cell is typed into on the canvas view. The table owns it; letting go of
// it removes it, handing the keyboard back to the canvas view when the field had it.
class MvCellEditField {
public:
    // The cursor looks this wide (screen pixels) at any zoom.
    static constexpr double kCursorPixels = 2;

    virtual ~MvCellEditField() = default;
    virtual int row() const = 0;
    virtual int column() const = 0;
    virtual QString text() const = 0;
    // A change made elsewhere (a panel) while the cell is typed into.
    virtual void setText(const QString &text) = 0;
    // Lays the field over the cell's text area (table coordinates) as the painter's device shows it.
    virtual void place(QPainter &painter, const QRectF &textArea, int row, int column, const LvTextStyle &style,
                       Qt::Alignment alignment) = 0;
};

class MvNodeEditor {
public:
    virtual ~MvNodeEditor() = default;
    // A name for a new node of the code, unique among that code's node labels.
    virtual QString getDefNodeLabel(NodeCode code, const QString &baseName) const = 0;
    virtual std::unique_ptr<MvTextEditField> textEditField(MvTextNode &node) = 0;
    virtual std::unique_ptr<MvCellEditField> cellEditField(MvTableNode &table, int row, int column,
                                                           const QString &text) = 0;
};
