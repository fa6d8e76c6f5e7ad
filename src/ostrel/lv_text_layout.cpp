/*
 * Breaks styled text into lines with QTextLayout and keeps a box and baseline for each in lines_.
 * The constructor fixes text and font, run() does the breaking, and layout() or layoutPieces()
 * derives the overall width from the result. positionForPoint() and paint() use lines_ together
 * with QTextLayout's own lines, index for index, so the text must be laid out before they are
 * called. Line spacing comes from the style's font size and height factor, not from the font's own
 * line height.
 */
#include "ostrel/lv_text_layout.h"

#include "ostrel/lv_font_family.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace lv_text_layout_detail {

// Sizes are canvas units; fonts are sized in points against a fixed 96-dpi device so that measuring
// does not depend on the screen or on the resolution a label is printed at.
constexpr double pointsPerUnit = 72.0 / 96.0;
// QTextLayout keeps positions in 26.6 fixed point: widths beyond this are "no limit".
constexpr double widestLine = 1.0e6;

// One image, made on the first call, serves both the layouts and fontMetrics(), so their
// measurements agree.
QPaintDevice *measuringDevice()
{
    static QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return &device;
}

// Hard line feeds must become line separators for QTextLayout; lengths stay the same so positions
// map one to one.
QString layoutText(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == QLatin1Char('\n'))
            out[i] = QChar::LineSeparator;
        else if (out[i] == QLatin1Char('\r'))
            out[i] = (i + 1 < out.size() && out[i + 1] == QLatin1Char('\n')) ? QChar(0xFEFF) : QChar(QChar::LineSeparator);
    }
    return out;
}

bool isTrailingSpace(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

} // namespace lv_text_layout_detail

QFont LvTextStyle::font() const
{
    QFont font;
    QStringList families{LvFontFamily::qtFamily(family)};
    for (const QString &name : fallback)
        families << LvFontFamily::qtFamily(name);
    font.setFamilies(families);
    // Size 14 becomes 14 * 0.75 = 10.5 points. The lower bound keeps zero or negative sizes from
    // setPointSizeF(), which needs a positive value.
    font.setPointSizeF(std::max(fontSize, 0.01) * lv_text_layout_detail::pointsPerUnit);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

LvTextLayout::LvTextLayout(const QString &text, const LvTextStyle &style, NodeTextAlign align)
    : text_(text), style_(style), align_(align),
      layout_(std::make_unique<QTextLayout>(lv_text_layout_detail::layoutText(text), style.font(),
                                             lv_text_layout_detail::measuringDevice()))
{
    // Without the cache, Qt drops much of its shaping data at endLayout() and has to work it out
    // again for drawing.
    layout_->setCacheEnabled(true);
}

// Defined here because the header only forward-declares QTextLayout, and unique_ptr needs the
// complete type to delete it.
LvTextLayout::~LvTextLayout() = default;

double LvTextLayout::preferredLineHeight() const
{
    return style_.fontSize * style_.height;
}

double LvTextLayout::longestLine() const
{
    double longest = 0;
    for (const Line &line : lines_)
        longest = std::max(longest, line.width);
    return longest;
}

void LvTextLayout::layout(double minWidth, double maxWidth)
{
    const double lineWidth = std::isfinite(maxWidth) ? std::clamp(maxWidth, 0.0, lv_text_layout_detail::widestLine)
                                                     : lv_text_layout_detail::widestLine;
    run(lineWidth, false);
    double width = longestLine();
    // The width shrinks to the longest line, then is held within the limits: a longest line of 80
    // gives 80 under layout(0, 100), but 100 under layout(100, 100). The maximum is applied last,
    // so it wins over a larger minimum.
    width = std::max(width, minWidth);
    if (std::isfinite(maxWidth))
        width = std::min(width, maxWidth);
    width_ = width;
    for (Line &line : lines_) {
        switch (align_) {
        case NodeTextAlign::right:
        case NodeTextAlign::end: line.left = width_ - line.width; break;
        case NodeTextAlign::center: line.left = (width_ - line.width) / 2; break;
        default: line.left = 0; break;
        }
        // The pointer difference is the line's index, which matches because run() appends one Line
        // per QTextLine. The QTextLine has to move too, since draw() takes glyph positions from it
        // and not from lines_.
        QTextLine textLine = layout_->lineAt(int(&line - lines_.data()));
        textLine.setPosition(QPointF(line.left, line.baseline - textLine.ascent()));
    }
}

void LvTextLayout::layoutPieces()
{
    // A width of 1 is narrower than practically any word, and this mode wraps only between words,
    // so each piece gets a line of its own. The longest of them is the narrowest width that splits
    // no word.
    run(1.0, true);
    width_ = longestLine();
}

void LvTextLayout::run(double lineWidth, bool pieces)
{
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(pieces ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    lines_.clear();
    const double lineHeight = preferredLineHeight();
    const QString &shown = layout_->text();
    layout_->beginLayout();
    double top = 0;
    for (;;) {
        QTextLine textLine = layout_->createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(lineWidth);
        Line line;
        line.top = top;
        line.height = lineHeight;
        line.width = textLine.naturalTextWidth();
        // With ascent 12, descent 4 and a line height of 20, the baseline lies 12/16 of the way
        // down, at top + 15.
        const double ascent = textLine.ascent();
        const double descent = textLine.descent();
        // A line height other than the font's own spreads the difference over ascent and descent in
        // proportion, so the glyphs keep their place within the line.
        line.baseline = top + (ascent + descent > 0 ? ascent / (ascent + descent) * lineHeight : lineHeight);
        line.start = textLine.textStart();
        line.length = textLine.textLength();
        // This reads the converted text, where a hard break is a line separator. In "ab\ncd" the
        // first line gets start 0 and length 2, and the second starts at 3.
        if (line.length > 0 && shown[line.start + line.length - 1] == QChar::LineSeparator)
            --line.length;
        textLine.setPosition(QPointF(0, line.baseline - ascent));
        lines_ << line;
        top += lineHeight;
    }
    layout_->endLayout();
    height_ = top;
}

QFontMetricsF LvTextLayout::fontMetrics(const QFont &font)
{
    return QFontMetricsF(font, lv_text_layout_detail::measuringDevice());
}

int LvTextLayout::positionForPoint(const QPointF &point) const
{
    if (lines_.isEmpty())
        return 0;
    // Points above the text fall on the first line and points below it on the last.
    int index = 0;
    while (index + 1 < lines_.size() && point.y() >= lines_[index + 1].top)
        ++index;
    const Line &line = lines_[index];
    const QTextLine textLine = layout_->lineAt(index);
    const int position = textLine.xToCursor(point.x() - line.left);
    return std::clamp(position, line.start, line.start + line.length);
}

std::pair<int, int> LvTextLayout::lineBoundary(int position) const
{
    for (const Line &line : lines_) {
        if (position >= line.start && position <= line.start + line.length) {
            int end = line.start + line.length;
            // Trimming reads the original text, so the CR left over from a CRLF pair goes as white
            // space too. A line of spaces alone shrinks to an empty range at its start.
            while (end > line.start && lv_text_layout_detail::isTrailingSpace(text_[end - 1]))
                --end;
            return {line.start, end};
        }
    }
    return {position, position};
}

std::pair<int, int> LvTextLayout::wordBoundary(int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_);
    finder.setPosition(position);
    // A position on a boundary starts its own range: in "ab cd", position 1 gives 0 to 2, and
    // position 2 gives the space, 2 to 3. The finder answers -1 when it runs out of boundaries,
    // which is replaced by the end of the text.
    int start = finder.isAtBoundary() ? position : int(finder.toPreviousBoundary());
    finder.setPosition(position);
    int end = int(finder.toNextBoundary());
    if (start < 0)
        start = 0;
    if (end < 0)
        end = int(text_.size());
    return {start, end};
}

void LvTextLayout::paint(QPainter &painter, const QPointF &origin) const
{
    painter.save();
    const QColor background = style_.backgroundColor;
    if (background.alpha() > 0) {
        for (const Line &line : lines_) {
            if (line.width > 0)
                painter.fillRect(QRectF(origin + QPointF(line.left, line.top), QSizeF(line.width, line.height)), background);
        }
    }
    painter.setPen(style_.color);
    layout_->draw(&painter, origin);
    if (style_.decoration != NodeTextDecoration::none) {
        const QFontMetricsF metrics = fontMetrics(layout_->font());
        QPen pen(style_.decorationColor, metrics.lineWidth() * style_.decorationThickness);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (const Line &line : lines_) {
            if (line.width <= 0)
                continue;
            // y grows downwards, so the underline offset is added to the baseline and the other
            // two are subtracted.
            double y = line.baseline;
            switch (style_.decoration) {
            case NodeTextDecoration::underline: y += metrics.underlinePos(); break;
            case NodeTextDecoration::overline: y -= metrics.ascent(); break;
            case NodeTextDecoration::through: y -= metrics.strikeOutPos(); break;
            case NodeTextDecoration::none: break;
            }
            painter.drawLine(origin + QPointF(line.left, y), origin + QPointF(line.left + line.width, y));
        }
    }
    painter.restore();
}
