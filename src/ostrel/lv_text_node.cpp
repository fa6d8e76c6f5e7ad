/*
 * Keeps a text node's box and its laid-out text in step and paints the result. realText() and
 * getTextStyle() feed both the throw-away layouts used for measuring and textLayout, which init()
 * builds together with minTextWidth and the box. The setters here store a value and correct a
 * rotated node's place; they leave textLayout alone, so init() has to run before new text is
 * painted. paint() runs init() only when there is no layout, then draws through textLayout or, for
 * justified text, spreads the characters of lineTexts() itself. Sizes go through along() and
 * boxFrom() because an odd number of quarter turns swaps the sides of the box.
 */
#include "ostrel/lv_text_node.h"

#include "canvas/canvor_utils.h"
#include "ostrel/inline_custom_painter.h"
#include "ostrel/label_utils.h"

#include <QPainter>

#include <cmath>

#include <nlohmann/json.hpp>

namespace lv_text_node_detail {

// Tiling decides how the node sizes its box, not where a line starts, so the layout is given plain
// left alignment.
NodeTextAlign layoutAlign(NodeTextAlign align)
{
    return align == NodeTextAlign::tiling ? NodeTextAlign::left : align;
}

} // namespace lv_text_node_detail

// The base gets neither variable nor varValue, because this class holds both and answers for them
// through its overrides. The argument list is positional, so its order has to follow
// LabelNodeArgs.
LvTextNode::LvTextNode(const QString &text, const TextNodeStyle &style, std::optional<QSizeF> size,
                       const LabelNodeArgs &args, bool variableVisible)
    : TextNode(style, size, LabelNodeArgs{args.allowMove, args.allowResize, args.angle, args.clipBehavior, args.color,
                                          args.key, args.label, args.lock, args.offset, args.quarterTurns,
                                          args.ratioBox, args.refkey, std::nullopt, std::nullopt}),
      text_(text), variableVisible_(variableVisible), variable_(args.variable), varValue_(args.varValue)
{
}

LvTextNode::~LvTextNode() = default;

void LvTextNode::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    // The new text must be stored first: the check measures realText() for the new box, while the
    // old box still comes from size.
    checkTextAngleOffset();
}

void LvTextNode::setVariable(const std::optional<QString> &variable)
{
    if (variable == variable_)
        return;
    variable_ = variable;
    checkTextAngleOffset();
}

void LvTextNode::setVarValue(const std::optional<QString> &value)
{
    if (value == varValue_)
        return;
    varValue_ = value;
    checkTextAngleOffset();
}

void LvTextNode::setVariableVisible(bool visible)
{
    if (visible == variableVisible_)
        return;
    variableVisible_ = visible;
    checkTextAngleOffset();
}

QString LvTextNode::realText() const
{
    if (!isLinkVariable())
        return text();
    // A linked variable without a value shows the node's own text in its place. Dereferencing
    // variable_ below relies on isLinkVariable() being true only while a variable is set.
    const QString value = varValue_.value_or(text());
    return variableVisible_ ? LabelUtils::variableTextCompose(*variable_, value) : value;
}

LvTextStyle LvTextNode::getTextStyle() const
{
    LvTextStyle style;
    style.color = reverse ? reverseTextColor : textColor;
    style.backgroundColor = reverse ? reverseBackgroundColor : backgroundColor;
    style.decorationColor = reverse ? reverseDecorationColor : decorationColor;
    style.fontSize = fontSize;
    style.bold = bold;
    style.italic = italic;
    style.letterSpacing = textStyleLetterSpacing;
    const double factor = textStyleHeight + 1;
    style.height = factor == 0 ? 0.01 : factor;
    style.decoration = decoration;
    style.decorationThickness = 2.0;
    style.family = lvFontFamily ? lvFontFamily->fontFamily : QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
    style.fallback = fontFamilyFallback();
    return style;
}

QSizeF LvTextNode::computeTextSize(std::optional<double> maxWidth) const
{
    LvTextLayout layout(realText(), getTextStyle(), lv_text_node_detail::layoutAlign(textAlign));
    // Without a maximum, lines end only at hard breaks, so single-line text is measured at its
    // full length.
    layout.layout(0, maxWidth.value_or(LvTextLayout::unbounded));
    return {layout.width(), layout.height()};
}

QSizeF LvTextNode::boxFrom(double alongSide, double acrossSide) const
{
    // "Along" is the direction the text runs in: text 80 long and 20 high after one quarter turn
    // needs a box 20 wide and 80 high. along() does the reverse for the long side.
    return oddTurns() ? QSizeF(acrossSide, alongSide) : QSizeF(alongSide, acrossSide);
}

QSizeF LvTextNode::bundleSize() const
{
    if (size)
        return *size;
    // The first measurement becomes the box, as the layout would make it.
    const QSizeF natural = computeTextSize();
    const QSizeF box = boxFrom(natural.width(), natural.height());
    // Asking for the size of an unsized node therefore changes it. Later calls return this stored
    // box until something sets size again, even if the text has changed meanwhile.
    const_cast<LvTextNode *>(this)->size = box;
    return box;
}

QSizeF LvTextNode::realSize() const
{
    const QSizeF box = boxSize();
    return {box.width() * transformScaleX, box.height() * transformScaleY};
}

QSizeF LvTextNode::minBundleSize() const
{
    // Before the first layout there is nothing to measure, so a fixed size is answered.
    if (!textLayout)
        return {9, 9};
    if (textAlign == NodeTextAlign::tiling)
        return boxFrom(textLayout->width(), textLayout->height());
    // Wrapping text needs room for its widest unbreakable piece along the line and for one line
    // across it. The line height stands in for the piece while minTextWidth is unset.
    const double lineHeight = textLayout->preferredLineHeight();
    return boxFrom(minTextWidth.value_or(lineHeight) * alongScale(), lineHeight * acrossScale());
}

void LvTextNode::update(const NodeUpdate &changes)
{
    // The lock is read before a new one is stored below, so an update that changes both lock and
    // offset is judged by the old lock.
    if (changes.offset && allowMove && !lock)
        setOffset(*changes.offset);
    // Each side is kept at 1 or more, so resizing cannot collapse or invert the box.
    if (changes.size && allowResize)
        size = QSizeF(std::max(changes.size->width(), 1.0), std::max(changes.size->height(), 1.0));
    if (changes.lock)
        lock = *changes.lock;
    if (changes.angle)
        angle = *changes.angle;
}

bool LvTextNode::isComputeMinWidth() const
{
    // With no earlier layout or width there is nothing to reuse.
    if (!minTextWidth || !lastLayout_)
        return true;
    const LaidOutWith &last = *lastLayout_;
    const QString family = lvFontFamily ? lvFontFamily->fontFamily : QString();
    if (last.family != family)
        return true;
    if (last.fontSize != fontSize || last.textStyleHeight != textStyleHeight || last.letterSpacing != textStyleLetterSpacing)
        return true;
    return last.text != realText();
}

QFuture<void> LvTextNode::init()
{
    // Loading is tried only on a node that has a controller. A failure does not stop the layout:
    // the text is still measured with whatever font Qt finds, and the message waits in fontError_
    // for prepareError(). The message is cleared only by another attempt, so it outlasts calls
    // that skip this block.
    if (lvFontFamily && !lvFontFamily->isLoad() && controller()) {
        const auto directory = fontDirectory();
        fontError_.clear();
        if (!lvFontFamily->loadFontPath(directory) && lvFontFamily->fileName && !lvFontFamily->fileName->isEmpty())
            fontError_ = QStringLiteral("font \"%1\" could not be loaded from %2")
                             .arg(lvFontFamily->fontFamily, lvFontFamily->filePath().value_or(QString()));
    }
    // Built anew each time because a layout's text and style are fixed at construction.
    textLayout = std::make_unique<LvTextLayout>(realText(), getTextStyle(), lv_text_node_detail::layoutAlign(textAlign));
    if (isComputeMinWidth()) {
        LvTextLayout pieces(realText(), getTextStyle(), lv_text_node_detail::layoutAlign(textAlign));
        pieces.layoutPieces();
        double widest = pieces.lines().isEmpty() ? fontSize : pieces.width();
        // Text without visible width, such as an empty string, would let the box collapse, so the
        // font size is used instead.
        if (widest == 0)
            widest = fontSize;
        // Rounded up so that the box is not a fraction too narrow for its widest piece: 41.2
        // becomes 42.
        minTextWidth = std::ceil(widest);
    }
    const bool tiling = textAlign == NodeTextAlign::tiling;
    const QSizeF oldBox = boxSize();
    // Text wraps at the present box width, but no narrower than its widest piece: a box 30 wide
    // with a piece of 42 wraps at 42 and is widened to 42 below. Its height then follows the
    // number of lines. Tiling text does not wrap, and its box takes the full measured size.
    const double maxWidth = tiling ? LvTextLayout::unbounded : std::max(along(oldBox), *minTextWidth);
    textLayout->layout(0, maxWidth);
    if (tiling)
        size = boxFrom(textLayout->width(), textLayout->height());
    else
        size = boxFrom(std::max(minTextWidth.value_or(0), along(oldBox)), textLayout->height());
    // Kept as the values themselves, not the node's JSON, which a label printed row after row would write
    // out for every row only to read these back.
    lastLayout_ = LaidOutWith{lvFontFamily ? lvFontFamily->fontFamily : QString(), fontSize, textStyleHeight,
                              textStyleLetterSpacing, text()};
    // All work is finished by now and the future is already complete, which is why paint() can
    // call init() and use textLayout straight away.
    return QtFuture::makeReadyFuture();
}

void LvTextNode::checkTextAngleOffset(bool holdOneLine)
{
    // A node without a box has no corner yet that must stay in place.
    if (!size)
        return;
    const bool tiling = textAlign == NodeTextAlign::tiling;
    double alongSide = along(*size);
    if (holdOneLine && !tiling)
        alongSide = std::max(alongSide, std::ceil(computeTextSize().width()));
    // An unrotated node needs no offset correction. Only a widened long side is stored, and the
    // other side keeps its value until init() lays the text out.
    if (angle == 0) {
        if (alongSide != along(*size))
            size = boxFrom(alongSide, oddTurns() ? size->width() : size->height());
        return;
    }
    // Must be taken before size is replaced at the end, since the correction is the difference
    // between the old and new shown sizes.
    const QSizeF oldShown = realSize();
    const double maxWidth = tiling ? LvTextLayout::unbounded : std::max(alongSide, minTextWidth.value_or(fontSize));
    const QSizeF measured = computeTextSize(maxWidth);
    const QSizeF box = tiling ? boxFrom(measured.width(), measured.height()) : boxFrom(alongSide, measured.height());
    // The change is measured in scaled units: a box growing from 20 to 30 in height at
    // transformScaleY 2 gives 20. offsetAngleTransform() turns it into the shift for this angle,
    // which is taken off the offset to hold the corner still.
    const QPointF change(box.width() * transformScaleX - oldShown.width(), box.height() * transformScaleY - oldShown.height());
    const QPointF turn = CanvorUtils::offsetAngleTransform(QSizeF(change.x(), change.y()), angle);
    setOffset(offset() - turn);
    size = box;
}

void LvTextNode::paint(QPainter &painter, const QSizeF &area)
{
    if (!textLayout)
        init();
    if (textAlign == NodeTextAlign::justify) {
        paintJustify(painter);
        return;
    }
    InlineCustomPainter(brush(), [this](NodeBrush &, QPainter &canvas, const QRectF &) {
        canvas.scale(alongScale(), acrossScale());
        const double width = along(boxSize());
        // init() lets the width shrink to the longest line. Here minimum and maximum are both the
        // box width, so right-aligned and centered lines are placed against the box: a centered
        // line of 60 in a box of 100 starts at 20.
        textLayout->layout(width, width);
        textLayout->paint(canvas);
    }).paint(painter, area);
}

QList<LvTextNode::LineText> LvTextNode::lineTexts() const
{
    QList<LineText> result;
    if (!textLayout)
        return result;
    const LvTextLayout &layout = *textLayout;
    const QString &text = layout.text();
    const double width = layout.width();
    const auto &lines = layout.lines();
    std::optional<std::pair<int, int>> previous;
    for (int i = 0; i < lines.size(); ++i) {
        const auto &line = lines[i];
        // Asking at the right edge gives a position near the end of line i. lineBoundary() then
        // turns it into that line's text range without trailing spaces.
        const int position = layout.positionForPoint({width, line.baseline});
        const auto boundary = layout.lineBoundary(position);
        // A range already added gives no second row, so the result can be shorter than the list of
        // lines. paintJustify() therefore checks both counts when it indexes them together.
        if (previous && *previous == boundary)
            continue;
        previous = boundary;
        const auto entry = [&](int index, int from, int to) {
            const auto &metrics = lines[index];
            return LineText{metrics.height, metrics.width, metrics.baseline, text.mid(from, to - from)};
        };
        if (i + 1 == lines.size()) {
            result << entry(i, boundary.first, boundary.second);
            continue;
        }
        const auto next = layout.lineBoundary(layout.positionForPoint({width, lines[i + 1].baseline}));
        if (next != boundary) {
            result << entry(i, boundary.first, boundary.second);
            continue;
        }
        // One line range for two laid-out lines: split after the word at this line's position.
        const int wordEnd = std::clamp(layout.wordBoundary(position).second, boundary.first, boundary.second);
        // Both halves are added now. If the next pass finds the same range again, the comparison
        // with previous skips it.
        result << entry(i, boundary.first, wordEnd) << entry(i + 1, wordEnd, boundary.second);
    }
    return result;
}

void LvTextNode::paintJustify(QPainter &painter)
{
    const LvTextStyle style = getTextStyle();
    const QList<LineText> rows = lineTexts();
    const QSizeF box = boxSize();
    const double width = along(box);
    const auto &lines = textLayout->lines();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(alongScale(), acrossScale());

    // Background under the rows, then the glyphs, then the decoration lines over them.
    const auto lineSpan = [&](int i, double &lineWidth, double &scaleX) {
        // Text of two or more characters is spread over the whole width, so its background and
        // decoration span it too. A single character is not spread and keeps its measured width.
        lineWidth = rows[i].text.size() > 1 ? width : lines[i].width;
        scaleX = lineWidth == width ? 1.0 : transformScaleX;
    };
    if (style.backgroundColor.rgba() != 0) {
        double top = 0;
        for (int i = 0; i < lines.size() && i < rows.size(); ++i) {
            if (!rows[i].text.isEmpty()) {
                double lineWidth = 0;
                double scaleX = 1;
                lineSpan(i, lineWidth, scaleX);
                painter.save();
                painter.scale(scaleX, transformScaleY);
                painter.fillRect(QRectF(0, top, lineWidth, rows[i].height), style.backgroundColor);
                painter.restore();
            }
            top += rows[i].height;
        }
    }

    LvTextStyle glyphStyle = style;
    // The gaps are worked out below, so the font's own letter spacing must not be counted on top
    // of them.
    glyphStyle.letterSpacing = 0;
    const QFont font = glyphStyle.font();
    const QFontMetricsF metrics = LvTextLayout::fontMetrics(font);
    const double ascentShare = metrics.ascent() / (metrics.ascent() + metrics.descent());
    painter.setFont(font);
    painter.setPen(style.color);
    double top = 0;
    for (const LineText &row : rows) {
        QStringList glyphs;
        // Going by code point keeps a character outside the 16-bit range in one piece; its two
        // surrogates could not be drawn separately.
        for (const char32_t codePoint : row.text.toUcs4()) {
            const bool lineBreak = codePoint == U'\n' || codePoint == U'\r';
            glyphs << (lineBreak ? QString() : QString::fromUcs4(&codePoint, 1));
        }
        double used = 0;
        QList<double> advances;
        for (const QString &glyph : glyphs) {
            advances << metrics.horizontalAdvance(glyph);
            used += advances.last();
        }
        // Four glyphs of 10 in a width of 100 leave 60 for three gaps of 20, so the last glyph
        // ends at the edge. A single glyph has no gap, which also avoids dividing by zero. Glyphs
        // wider than the row in total get a negative gap and overlap.
        const double gap = glyphs.size() > 1 ? (width - used) / double(glyphs.size() - 1) : 0;
        // A glyph is one line high, so it sits in its row as the laid-out text sits in its line.
        const double baseline = top + row.height * ascentShare;
        double x = 0;
        for (int g = 0; g < glyphs.size(); ++g) {
            painter.drawText(QPointF(x, baseline), glyphs[g]);
            x += advances[g] + gap;
        }
        top += row.height;
    }

    if (style.decoration == NodeTextDecoration::underline || style.decoration == NodeTextDecoration::through) {
        // Thickness and position follow the font size: at size 20 the line is 2 thick and an
        // underline lies 1.5 below the baseline.
        QPen pen(style.decorationColor, 0.1 * style.fontSize);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (int i = 0; i < lines.size() && i < rows.size(); ++i) {
            if (rows[i].text.isEmpty())
                continue;
            const double y = style.decoration == NodeTextDecoration::through ? lines[i].baseline - 0.1999 * fontSize
                                                                           : lines[i].baseline + 0.075 * fontSize;
            double lineWidth = 0;
            double scaleX = 1;
            lineSpan(i, lineWidth, scaleX);
            painter.save();
            painter.scale(scaleX, transformScaleY);
            painter.drawLine(QPointF(0, y), QPointF(lineWidth, y));
            painter.restore();
        }
    }
    painter.restore();
}

QString LvTextNode::prepareError() const
{
    return fontError_;
}

bool LvTextNode::isEqualJson(const nlohmann::ordered_json &json, const std::vector<std::string> &ignoreKeys) const
{
    std::vector<std::string> keys = ignoreKeys;
    // init() derives the height from the text and its style, so a difference in height alone does
    // not make two nodes unequal.
    keys.emplace_back("height");
    return TextNode::isEqualJson(json, keys);
}

void LvTextNode::dispose()
{
    // Painting again after this would build a new layout, since paint() calls init() when there is
    // none.
    textLayout.reset();
    TextNode::dispose();
}
