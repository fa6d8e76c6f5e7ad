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
    font.setPointSizeF(std::max(fontSize, 0.01) * lv_text_layout_detail::pointsPerUnit);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

LvTextLayout::LvTextLayout(const QString &text, const LvTextStyle &style, NodeTextAlign align)
    : m_text(text), m_style(style), m_align(align),
      m_layout(std::make_unique<QTextLayout>(lv_text_layout_detail::layoutText(text), style.font(),
                                             lv_text_layout_detail::measuringDevice()))
{
    m_layout->setCacheEnabled(true);
}

LvTextLayout::~LvTextLayout() = default;

double LvTextLayout::preferredLineHeight() const
{
    return m_style.fontSize * m_style.height;
}

double LvTextLayout::longestLine() const
{
    double longest = 0;
    for (const Line &line : m_lines)
        longest = std::max(longest, line.width);
    return longest;
}

void LvTextLayout::layout(double minWidth, double maxWidth)
{
    const double lineWidth = std::isfinite(maxWidth) ? std::clamp(maxWidth, 0.0, lv_text_layout_detail::widestLine)
                                                     : lv_text_layout_detail::widestLine;
    run(lineWidth, false);
    double width = longestLine();
    width = std::max(width, minWidth);
    if (std::isfinite(maxWidth))
        width = std::min(width, maxWidth);
    m_width = width;
    for (Line &line : m_lines) {
        switch (m_align) {
        case NodeTextAlign::right:
        case NodeTextAlign::end: line.left = m_width - line.width; break;
        case NodeTextAlign::center: line.left = (m_width - line.width) / 2; break;
        default: line.left = 0; break;
        }
        QTextLine textLine = m_layout->lineAt(int(&line - m_lines.data()));
        textLine.setPosition(QPointF(line.left, line.baseline - textLine.ascent()));
    }
}

void LvTextLayout::layoutPieces()
{
    run(1.0, true);
    m_width = longestLine();
}

void LvTextLayout::run(double lineWidth, bool pieces)
{
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(pieces ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_lines.clear();
    const double lineHeight = preferredLineHeight();
    const QString &shown = m_layout->text();
    m_layout->beginLayout();
    double top = 0;
    for (;;) {
        QTextLine textLine = m_layout->createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(lineWidth);
        Line line;
        line.top = top;
        line.height = lineHeight;
        line.width = textLine.naturalTextWidth();
        const double ascent = textLine.ascent();
        const double descent = textLine.descent();
        // A line height other than the font's own spreads the difference over ascent and descent in
        // proportion, so the glyphs keep their place within the line.
        line.baseline = top + (ascent + descent > 0 ? ascent / (ascent + descent) * lineHeight : lineHeight);
        line.start = textLine.textStart();
        line.length = textLine.textLength();
        if (line.length > 0 && shown[line.start + line.length - 1] == QChar::LineSeparator)
            --line.length;
        textLine.setPosition(QPointF(0, line.baseline - ascent));
        m_lines << line;
        top += lineHeight;
    }
    m_layout->endLayout();
    m_height = top;
}

QFontMetricsF LvTextLayout::fontMetrics(const QFont &font)
{
    return QFontMetricsF(font, lv_text_layout_detail::measuringDevice());
}

int LvTextLayout::positionForPoint(const QPointF &point) const
{
    if (m_lines.isEmpty())
        return 0;
    int index = 0;
    while (index + 1 < m_lines.size() && point.y() >= m_lines[index + 1].top)
        ++index;
    const Line &line = m_lines[index];
    const QTextLine textLine = m_layout->lineAt(index);
    const int position = textLine.xToCursor(point.x() - line.left);
    return std::clamp(position, line.start, line.start + line.length);
}

std::pair<int, int> LvTextLayout::lineBoundary(int position) const
{
    for (const Line &line : m_lines) {
        if (position >= line.start && position <= line.start + line.length) {
            int end = line.start + line.length;
            while (end > line.start && lv_text_layout_detail::isTrailingSpace(m_text[end - 1]))
                --end;
            return {line.start, end};
        }
    }
    return {position, position};
}

std::pair<int, int> LvTextLayout::wordBoundary(int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(position);
    int start = finder.isAtBoundary() ? position : int(finder.toPreviousBoundary());
    finder.setPosition(position);
    int end = int(finder.toNextBoundary());
    if (start < 0)
        start = 0;
    if (end < 0)
        end = int(m_text.size());
    return {start, end};
}

void LvTextLayout::paint(QPainter &painter, const QPointF &origin) const
{
    painter.save();
    const QColor background = m_style.backgroundColor;
    if (background.alpha() > 0) {
        for (const Line &line : m_lines) {
            if (line.width > 0)
                painter.fillRect(QRectF(origin + QPointF(line.left, line.top), QSizeF(line.width, line.height)), background);
        }
    }
    painter.setPen(m_style.color);
    m_layout->draw(&painter, origin);
    if (m_style.decoration != NodeTextDecoration::none) {
        const QFontMetricsF metrics = fontMetrics(m_layout->font());
        QPen pen(m_style.decorationColor, metrics.lineWidth() * m_style.decorationThickness);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (const Line &line : m_lines) {
            if (line.width <= 0)
                continue;
            double y = line.baseline;
            switch (m_style.decoration) {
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
