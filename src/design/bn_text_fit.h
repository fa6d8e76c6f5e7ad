// Texts that do not fit their room: the style that elides every widget's one-line text with "…" and gives
// the widget its whole text as tooltip, and the check that finds texts wider than their room left uncut.
#pragma once

#include "design/bn_style.h"

#include <QList>
#include <QProxyStyle>
#include <QSet>
#include <QString>

class QWidget;

// Elides the one-line texts Qt's own widgets draw (labels, push and tool buttons, tab bars) to their room,
// so that no text is cut mid-glyph, and shows the whole text as the widget's tooltip.
class BNElidingStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Makes the application draw through this style; widgets built later elide by themselves.
    static void install();

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// A text found wider than its room without an ellipsis and a tooltip.
struct BNTextFitProblem {
    QString widget; // class and object name, and the path of ancestors
    QString text;
    int needed = 0;
    int room = 0;
};

struct BNTextFitReport {
    int texts = 0; // texts looked at
    QList<BNTextFitProblem> problems;
};

class BNTextFit {
public:
    // The property that marks a widget whose children scroll within it: a child it hides is not cut.
    static constexpr const char *kScrolls = "bnScrolls";
    // The property that marks a view whose content is a row or column of controls that must all be on
    // screen: a control of the content that lies partly or wholly outside the view (scrolled out of view)
    // is cut.
    static constexpr const char *kControlsInView = "bnControlsInView";
    // The property that marks a menu: a text under it that takes more than one line is cut.
    static constexpr const char *kOneLine = "bnOneLine";

    // A text drawn inside a border keeps at least this much room from it on either side: nearer, it reads
    // as touching the border.
    static constexpr int kBorderClearance = 4;

    // The fixed texts of the language in force (captions, not the user's content): one of them elided is
    // cut, even with its whole text as tooltip, since a caption must read whole. Empty: none.
    static void setFixedTexts(QSet<QString> texts);

    // Tells that a widget drew `text` cut to its room (or whole): an elided text gives the widget the whole
    // text as tooltip unless it has a tooltip of its own; a whole text takes back a tooltip given here.
    // Kit widgets that paint their own text call it from their paint, with the room they had.
    static void note(QWidget *widget, const QString &text, qreal needed, qreal room);
    // The same for a text BNTextPainter drew in box with at most maxLines lines (0: no limit).
    static void notePainted(QWidget *widget, const QRectF &box, const QString &text, const BNTextStyle &style,
                            int maxLines);

    // Tells that a widget drew `text` in textBox inside a border whose inner edge is insideBorder: a text
    // nearer to the border's left or right than kBorderClearance is cut, as one that runs over it.
    static void noteInsideBorder(QWidget *widget, const QString &text, const QRectF &textBox,
                                 const QRectF &insideBorder);

    // Walks the visible widgets under root (root included) after they have been painted: every label,
    // button, tab, menu item and field hint whose text is wider than its room must show it elided with the
    // whole text as tooltip (a fixed text must show whole); a menu item must take one line, and a control
    // of a row marked kControlsInView must not be scrolled out of view.
    static BNTextFitReport check(QWidget *root);
};
