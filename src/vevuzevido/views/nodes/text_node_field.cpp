/*
 * Lets a text node's text be typed in a plain text widget laid over the canvas. begin loads and
 * selects the text. place reads the painter's transform and the node's style, then queues the
 * widget's new geometry and look for after the paint. Typing flows back through node_.typed, and
 * losing the keyboard calls addChangeStack on the node's controller. The widget is held by
 * QPointer because the canvas view becomes its parent and may delete it first.
 */
#include "vevuzevido/views/nodes/text_node_field.h"

#include "ostrel/label_canvas_controller.h"
#include "label_document/nodes/mv_text_node.h"

#include <QApplication>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace text_node_field_detail {

// Qt gives AlignLeading and AlignTrailing the same values as AlignLeft and AlignRight, so start
// and left come out alike here, as do end and right.
Qt::Alignment fieldAlignment(NodeTextAlign align)
{
    switch (align) {
    case NodeTextAlign::right:
        return Qt::AlignRight;
    case NodeTextAlign::center:
        return Qt::AlignHCenter;
    case NodeTextAlign::justify:
        return Qt::AlignJustify;
    case NodeTextAlign::start:
        return Qt::AlignLeading;
    case NodeTextAlign::end:
        return Qt::AlignTrailing;
    case NodeTextAlign::left:
    case NodeTextAlign::tiling: // tiled text is edited as plain left-aligned text
        return Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

} // namespace text_node_field_detail

TextNodeField::TextNodeField(MvTextNode &node) : node_(node)
{
    // The field gets its parent, the canvas view, the first time it is painted over the node.
    auto *field = new QPlainTextEdit();
    // Frame, margins and scroll bars would shift or narrow the text inside the widget. Without
    // them the widget's rectangle is the text's own box, which place relies on.
    field->setFrameShape(QFrame::NoFrame);
    field->setContentsMargins(0, 0, 0, 0);
    field->document()->setDocumentMargin(0);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setAttribute(Qt::WA_TranslucentBackground);
    field->viewport()->setAutoFillBackground(false);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; }"));
    // The lambda uses this, but the connection lives as long as the widget, which can outlast this
    // object until deleteLater runs. The destructor therefore has to cut it by hand.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [this] {
        if (field_)
            node_.typed(field_->toPlainText());
    });
    QObject::connect(qApp, &QApplication::focusChanged, field, [this, field](QWidget *old, QWidget *now) {
        if (old == field && now != field) {
            if (LabelCanvasController *owner = node_.controller())
                owner->addChangeStack(false);
        }
    });
    field_ = field;
}

// The order matters. field_ is cleared first so that a late textChanged no longer reaches the
// node, and hiding comes before the disconnects so that the focus watcher still runs. After
// release the connections are already gone, and hiding tells the node nothing.
TextNodeField::~TextNodeField()
{
    if (QPlainTextEdit *field = field_) {
        field_.clear();
        field->hide();
        QObject::disconnect(qApp, nullptr, field, nullptr);
        field->disconnect();
        field->deleteLater();
    }
}

void TextNodeField::release()
{
    // Both ways back to the node are cut, typing and focus loss, while the widget itself stays
    // until the destructor.
    if (QPlainTextEdit *field = field_) {
        QObject::disconnect(qApp, nullptr, field, nullptr);
        field->disconnect();
    }
}

void TextNodeField::begin(const QString &text)
{
    if (!field_)
        return;
    {
        // setPlainText emits textChanged, which would hand the text just loaded back to the node
        // as if it had been typed.
        const QSignalBlocker quiet(field_.data());
        field_->setPlainText(text);
    }
    field_->selectAll();
    // Showing a widget without a parent would open it as a window of its own, so the first show is
    // left to place.
    if (field_->parentWidget()) {
        field_->show();
        field_->setFocus(Qt::OtherFocusReason);
    }
}

void TextNodeField::place(QPainter &painter, const QSizeF &size)
{
    auto *canvas = dynamic_cast<QWidget *>(painter.device());
    const QTransform toView = painter.worldTransform();
    // This is the length of the transformed x unit vector, so turning does not change it: scale 2
    // turned by 90 degrees has m11 = 0 and m12 = 2, which still gives 2.
    const double zoom = std::hypot(toView.m11(), toView.m12());
    if (!canvas || !field_ || zoom <= 0)
        return;
    // A scale of 0 counts as 1, which keeps the field's size and the division sx / sy below
    // usable.
    const double sx = node_.transformScaleX == 0 ? 1 : node_.transformScaleX;
    const double sy = node_.transformScaleY == 0 ? 1 : node_.transformScaleY;
    const QRectF box = node_.editFieldBox(size, zoom);
    const QSizeF shown(box.width() * sx * zoom, box.height() * sy * zoom);
    QRectF geometry;
    if (toView.type() <= QTransform::TxScale) {
        geometry = QRectF(toView.map(QPointF(0, 0)), shown);
    } else {
        // A widget cannot turn: a turned node is edited in an upright field centred over it.
        const QPointF centre = toView.map(QPointF(size.width() / 2, size.height() / 2));
        // For example, a 100 by 40 field around the centre (200, 100) starts at (150, 80).
        geometry = QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown);
    }

    const LvTextStyle style = node_.getTextStyle();
    QFont font(style.family);
    // The pixel size carries the vertical scale and the stretch corrects the width. Font size 10
    // at zoom 2 with sx 1.5 and sy 1 gives 20 pixels and a stretch of 150. The limits keep both
    // values within what QFont accepts.
    font.setPixelSize(std::max(1, qRound(style.fontSize * zoom * sy)));
    font.setStretch(std::clamp(qRound(100 * sx / sy), 1, 4000));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * zoom * sx);
    font.setUnderline(style.decoration == NodeTextDecoration::underline);
    font.setOverline(style.decoration == NodeTextDecoration::overline);
    font.setStrikeOut(style.decoration == NodeTextDecoration::through);
    const Qt::Alignment alignment = text_node_field_detail::fieldAlignment(node_.textAlign);
    const bool wrap = node_.textAlign != NodeTextAlign::tiling;
    const int cursor = std::max(1, qRound(node_.cursorWidth(zoom) * sx * zoom));
    const QColor color = style.color;

    // Child widgets are moved after the canvas has finished painting.
    QPointer<QWidget> host = canvas;
    QPointer<QPlainTextEdit> field = field_;
    QMetaObject::invokeMethod(
        this,
        [this, host, field, geometry, font, alignment, wrap, cursor, color] {
            // The edit may have ended, or the canvas or widget may have been deleted, between the
            // paint and this call.
            if (!host || !field || !node_.editing() || field != field_)
                return;
            // Changing the parent hides a widget, so it is shown, raised and focused again below.
            // Later calls on the same canvas leave the focus alone.
            const bool first = field->parentWidget() != host;
            if (first)
                field->setParent(host);
            // toAlignedRect rounds outwards so that no edge is cut: 10.4 to 30.6 becomes 10 to 31.
            field->setGeometry(geometry.toAlignedRect());
            field->setFont(font);
            field->setCursorWidth(cursor);
            field->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            QTextOption option = field->document()->defaultTextOption();
            option.setAlignment(alignment);
            field->document()->setDefaultTextOption(option);
            QPalette palette = field->palette();
            palette.setColor(QPalette::Text, color);
            field->setPalette(palette);
            if (first) {
                field->show();
                field->raise();
                field->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

QPlainTextEdit *TextNodeField::of(const MvTextNode &node)
{
    const auto *field = dynamic_cast<const TextNodeField *>(node.editField());
    return field ? field->field_.data() : nullptr;
}
