// Lays styled text out left to right under a minimum and maximum width (longest-line width basis) and
// answers the metrics and boundary queries the text nodes need; built on QTextLayout.
#pragma once

#include "ostrel/lv_enums.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>

class QPainter;
class QTextLayout;

struct LvTextStyle {
    QColor color = Qt::black;
    QColor backgroundColor = Qt::transparent;
    QColor decorationColor = Qt::black;
    double fontSize = 14;
    bool bold = false;
    bool italic = false;
    double letterSpacing = 0;
    // Line height in multiples of the font size.
    double height = 1;
    NodeTextDecoration decoration = NodeTextDecoration::none;
    // Decoration lines are this many times the font's own line thickness.
    double decorationThickness = 2;
    // Family named in the document; mapped to what Qt knows through LvFontFamily.
    QString family;
    QStringList fallback;

    QFont font() const;
};

class LvTextLayout {
public:
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    struct Line {
        double left = 0;     // x of the line's first glyph
        double top = 0;
        double height = 0;
        double width = 0;    // width of the glyphs, trailing spaces excluded
        double baseline = 0; // from the top of the layout
        int start = 0;       // text range of the line, a hard line break excluded
        int length = 0;
    };

    LvTextLayout(const QString &text, const LvTextStyle &style, NodeTextAlign align = NodeTextAlign::left);
    ~LvTextLayout();
    LvTextLayout(const LvTextLayout &) = delete;
    LvTextLayout &operator=(const LvTextLayout &) = delete;

    // Wraps at word boundaries (inside a word only when it alone is wider than maxWidth).
    void layout(double minWidth = 0, double maxWidth = unbounded);
    // Takes every break opportunity and never breaks inside a word: the lines are the text's
    // unbreakable pieces.
    void layoutPieces();

    double width() const { return width_; }
    double height() const { return height_; }
    double preferredLineHeight() const;
    const QList<Line> &lines() const { return lines_; }
    double longestLine() const;

    const QString &text() const { return text_; }
    const LvTextStyle &style() const { return style_; }

    // Text position at a point of the laid-out text (inside the line the point's y falls on).
    int positionForPoint(const QPointF &point) const;
    // Range [first, second) of the line holding the position, without trailing spaces.
    std::pair<int, int> lineBoundary(int position) const;
    std::pair<int, int> wordBoundary(int position) const;

    // Metrics of a font as layouts measure it (a fixed 96-dpi device, whatever the output).
    static QFontMetricsF fontMetrics(const QFont &font);

    // Glyph backgrounds, glyphs and decoration lines, with the layout's top-left at origin.
    void paint(QPainter &painter, const QPointF &origin = {}) const;

private:
    void run(double lineWidth, bool pieces);

    QString text_;
    LvTextStyle style_;
    NodeTextAlign align_;
    std::unique_ptr<QTextLayout> layout_;
    QList<Line> lines_;
    double width_ = 0;
    double height_ = 0;
};
