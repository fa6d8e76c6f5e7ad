/*
 * Turns style values into Qt painting: a text style into a font, a decoration into a filled and
 * bordered shape, and a text into lines to measure or draw. measure(), fits() and draw() all take
 * their lines from layoutLines(), so with the same text, style, width and line limit they agree on
 * where the text breaks and where it is cut. Changing the breaking rules there changes all three
 * together.
 */
#include "design/bn_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

QFont BNTextStyle::font() const
{
    QFont f;
    // QFont takes only pixel sizes above zero, so 0.3 becomes 1, while 13.4 becomes 13.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

void BNBoxDecoration::paint(QPainter &painter, const QRectF &box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF shape = box;
    // A pen is centred on the outline, so the shape shrinks by half its width: a border of 2 in a
    // box from 0 to 100 runs along 1 and 99 and stays inside.
    if (border)
        shape.adjust(border->width / 2, border->width / 2, -border->width / 2, -border->width / 2);
    painter.setPen(border && border->width > 0 ? QPen(border->color, border->width) : QPen(Qt::NoPen));
    painter.setBrush(color ? QBrush(*color) : QBrush(Qt::NoBrush));
    if (radius > 0)
        painter.drawRoundedRect(shape, radius, radius);
    else
        painter.drawRect(shape);
    // Painted last, over the fill, and along the full box rather than the shrunk shape.
    if (dividers)
        dividers->paint(painter, box);
    painter.restore();
}

namespace text_painter_detail {

struct LaidOutLine {
    QString text;
    qreal width;
};

// A "\n" in the text ("Change\ntemplate", as the translation tables break long texts) starts a new line:
// QTextLayout itself would run the parts together, so each paragraph is laid out on its own.
std::vector<LaidOutLine> layoutLines(const QString &text, const QFont &font, qreal maxWidth, int maxLines)
{
    std::vector<LaidOutLine> lines;
    QFontMetricsF metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype paragraphStart = 0;
    // The <= gives a text ending in a newline one more round for the empty paragraph after it: in
    // "a\n" the second start is 2, equal to the size.
    while (paragraphStart <= text.size()) {
        qsizetype paragraphEnd = text.indexOf(u'\n', paragraphStart);
        if (paragraphEnd < 0)
            paragraphEnd = text.size();
        const QString paragraph = text.mid(paragraphStart, paragraphEnd - paragraphStart);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(maxWidth);
            // A limit of 0 or less means no limit. With a limit of 2, the line made when one is
            // already stored is the last.
            const bool last = maxLines > 0 && int(lines.size()) == maxLines - 1;
            if (last) {
                // The last line takes all the text still left, later paragraphs included, so that
                // the ellipsis appears whenever something does not fit. With a limit of 1, "a\nb"
                // shows as "a b" if there is room.
                QString rest = text.mid(paragraphStart + line.textStart());
                rest.replace(u'\n', u' ');
                const QString elided = metrics.elidedText(rest, Qt::ElideRight, maxWidth);
                lines.push_back({elided, metrics.horizontalAdvance(elided)});
                layout.endLayout();
                return lines;
            }
            const qsizetype end = line.textStart() + line.textLength();
            // The wrap mode may break inside a word when it is too long for a line; the finder
            // tells such a break from a proper one.
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
            breaks.setPosition(end);
            if (end < paragraph.size() && !breaks.isAtBoundary()) {
                // A word wider than the line: cut with an ellipsis rather than broken in two.
                const QString elided = metrics.elidedText(paragraph.mid(line.textStart()), Qt::ElideRight, maxWidth);
                lines.push_back({elided, metrics.horizontalAdvance(elided)});
                // Drops the rest of this paragraph only; the next one still gets its lines.
                break;
            }
            lines.push_back({paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
        }
        layout.endLayout();
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

qreal lineHeightOf(const BNTextStyle &style, const QFontMetricsF &metrics)
{
    // A set line height is a multiple of the text size: 1.5 at size 12 gives 18. Otherwise the
    // font's own height counts.
    return style.lineHeight ? *style.lineHeight * style.size : metrics.height();
}

} // namespace text_painter_detail

QSizeF BNTextPainter::measure(const QString &text, const BNTextStyle &style, qreal maxWidth, int maxLines)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    // An empty text still takes the height of one line, so its place does not collapse.
    if (text.isEmpty())
        return {0, text_painter_detail::lineHeightOf(style, metrics)};
    const auto lines = text_painter_detail::layoutLines(text, font, maxWidth, maxLines);
    qreal width = 0;
    for (const auto &line : lines)
        width = std::max(width, line.width);
    // Rounded up, so that a box of this size is not narrower than the widest line.
    return {std::ceil(width), std::ceil(text_painter_detail::lineHeightOf(style, metrics) * qreal(lines.size()))};
}

bool BNTextPainter::fits(const QString &text, const BNTextStyle &style, qreal maxWidth, int maxLines)
{
    QString shown;
    for (const auto &line : text_painter_detail::layoutLines(text, style.font(), maxWidth, maxLines))
        shown += line.text;
    // Line breaks lose newlines and the last line turns them into spaces, so both are left out of
    // the comparison: "Change\ntemplate" on two lines still matches. A cut line differs by its
    // ellipsis or its missing letters.
    const auto letters = [](QString s) {
        s.remove(u'\n');
        s.remove(u' ');
        return s;
    };
    return letters(shown) == letters(text);
}

void BNTextPainter::draw(QPainter &painter, const QRectF &box, const QString &text, const BNTextStyle &style,
                         int maxLines, Qt::Alignment alignment)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const auto lines = text_painter_detail::layoutLines(text, font, box.width(), maxLines);
    const qreal lineHeight = text_painter_detail::lineHeightOf(style, metrics);
    const qreal total = lineHeight * qreal(lines.size());
    qreal y = box.top();
    // Text higher than the box is not clipped here: centred, it runs over the top and the bottom
    // alike.
    if (alignment & Qt::AlignVCenter)
        y = box.top() + (box.height() - total) / 2;
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - total;
    painter.save();
    painter.setFont(font);
    painter.setPen(style.color);
    for (const auto &line : lines) {
        qreal x = box.left();
        if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - line.width) / 2;
        else if (alignment & Qt::AlignRight)
            x = box.right() - line.width;
        // Shares the spare height equally above and below the glyphs: a line of 18 with a font
        // height of 14 starts them 2 lower, and the ascent leads on to the baseline.
        const qreal baseline = y + (lineHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), line.text);
        y += lineHeight;
    }
    painter.restore();
}

QString BNScrollBars::styleSheet()
{
    // The arrow buttons shrink to nothing, and a handle stays at least 24 pixels long however much
    // there is to scroll.
    return QStringLiteral(
        "QScrollBar { background: transparent; border: none; margin: 0; }"
        "QScrollBar:vertical { width: 6px; } QScrollBar:horizontal { height: 6px; }"
        "QScrollBar::handle { background: #C1C4CA; border-radius: 3px; }"
        "QScrollBar::handle:vertical { min-height: 24px; } QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}
