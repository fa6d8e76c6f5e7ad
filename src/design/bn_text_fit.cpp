#include "design/bn_text_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace text_fit_detail {

// The tooltip this kit gave a widget for its elided text, so that it takes back only its own.
constexpr const char *kGivenTip = "bnElidedTip";
// What the widget last drew: the whole text, the width it needed and the width it had.
constexpr const char *kText = "bnFitText";
constexpr const char *kNeeded = "bnFitNeeded";
constexpr const char *kRoom = "bnFitRoom";
// How many lines a painted text took in its room.
constexpr const char *kLines = "bnFitLines";
// Qt's line edit keeps this much room free on either side of its text.
constexpr int kLineEditMargin = 2;

bool isCut(qreal needed, qreal room)
{
    return needed > room + 0.5;
}

// Whether the widget's tooltip shows the whole text on hover.
bool tipShows(const QWidget *widget, const QString &text)
{
    const QString simplified = text.simplified();
    return widget->toolTip().simplified().contains(simplified);
}

QString describe(const QWidget *widget, const QWidget *root)
{
    QStringList path;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += u'#' + w->objectName();
        path.prepend(name);
        if (w == root)
            break;
    }
    return path.join(QStringLiteral(" > "));
}

QSet<QString> &fixedTexts()
{
    static QSet<QString> texts;
    return texts;
}

// Whether the text is a caption: one of the fixed texts, or fixed texts joined by marks, spaces and numbers
// (a row title with its hint in brackets, "Width (max. 999)"), which must read whole as much as its parts.
bool isFixed(const QString &text)
{
    QString rest = text.simplified();
    if (fixedTexts().contains(rest))
        return true;
    // Longest first, so that a short text inside a longer one does not split it; one or two characters
    // (a unit, a letter) say nothing of where the text came from.
    static QSet<QString> sortedFrom;
    static QStringList longestFirst;
    if (sortedFrom != fixedTexts()) {
        sortedFrom = fixedTexts();
        longestFirst = QStringList(sortedFrom.begin(), sortedFrom.end());
        longestFirst.removeIf([](const QString &fixed) { return fixed.size() < 3; });
        std::sort(longestFirst.begin(), longestFirst.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }
    bool found = false;
    for (const QString &fixed : std::as_const(longestFirst)) {
        if (rest.contains(fixed)) {
            rest.replace(fixed, QStringLiteral(" "));
            found = true;
        }
    }
    return found && std::all_of(rest.cbegin(), rest.cend(), [](QChar c) {
               return c.isSpace() || c.isPunct() || c.isDigit() || c.isSymbol();
           });
}

// How many lines the document's text takes at its width (lineCount() counts blocks with the default layout).
int laidOutLines(QTextDocument &document)
{
    document.documentLayout(); // lays the blocks out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

// Whether the widget stands in a menu, whose items take one line each.
bool inMenu(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(BNTextFit::kOneLine).toBool())
            return true;
        if (w == root)
            break;
    }
    return false;
}

// The text a control of a row shows or names itself by, for telling which one is out of view.
QString controlName(const QWidget *control)
{
    QList<const QWidget *> widgets{control};
    for (const QWidget *child : control->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *w : widgets) {
        if (const QString text = w->property(kText).toString(); !text.isEmpty())
            return text;
        if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
            return label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && !button->text().isEmpty())
            return button->text();
        if (!w->toolTip().isEmpty())
            return w->toolTip().section(u'\n', 0, 0);
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
    }
    return {};
}

// The controls of rows that must show them all, lying partly or wholly outside the row's view.
void checkControlsInView(const QList<QWidget *> &widgets, const QWidget *root, BNTextFitReport &report)
{
    for (const QWidget *view : widgets) {
        if (!view->property(BNTextFit::kControlsInView).toBool())
            continue;
        QList<const QWidget *> controls;
        for (const QWidget *content : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            for (const QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                controls << control;
        }
        for (const QWidget *control : std::as_const(controls)) {
            if (!control->isVisibleTo(root) || control->width() <= 0)
                continue;
            const QString name = controlName(control);
            if (name.isEmpty())
                continue; // a divider or a gap
            ++report.texts;
            const QRect box(control->mapTo(view, QPoint(0, 0)), control->size());
            const QRect shown = box & view->rect();
            if (shown != box)
                report.problems.push_back({describe(control, root) + QStringLiteral(" (scrolled out of view)"), name,
                                           box.width(), shown.width()});
        }
    }
}

// How much of the widget's width its ancestors leave visible; what a scrolling view holds counts as
// whole, since it scrolls into view.
int visibleWidth(const QWidget *widget, const QWidget *root)
{
    QRect visible = widget->rect();
    const QWidget *child = widget;
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->property(BNTextFit::kScrolls).toBool())
            break;
        // A scroll area's viewport hides only what scrolls sideways into view.
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            break;
        visible.translate(child->pos());
        visible &= parent->rect();
        child = parent;
        if (parent == root)
            break;
    }
    return visible.width();
}

// Whether a folded or hidden part of the view holds the widget: a folded section squeezes its content to
// nothing on purpose.
bool inScrolledOut(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->height() <= 0)
            return true;
        if (w == root)
            break;
    }
    return false;
}

int lineWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace text_fit_detail

void BNElidingStyle::install()
{
    if (!qobject_cast<BNElidingStyle *>(QApplication::style()))
        QApplication::setStyle(new BNElidingStyle);
}

void BNElidingStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                                  const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty() || (flags & Qt::TextWordWrap) || rect.width() <= 0) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    const QFontMetrics metrics = painter->fontMetrics();
    // A shortcut's "&" is drawn as an underline (or not at all), not as a character: it takes no room.
    const int mnemonic = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    QStringList lines = text.split(u'\n');
    int needed = 0;
    for (QString &line : lines) {
        const int width = mnemonic ? metrics.size(mnemonic, line).width() : metrics.horizontalAdvance(line);
        needed = std::max(needed, width);
        if (width > rect.width())
            line = metrics.elidedText(line, Qt::ElideRight, rect.width(), mnemonic);
    }
    if (auto *widget = dynamic_cast<QWidget *>(painter->device()); widget && !qobject_cast<QTabBar *>(widget))
        BNTextFit::note(widget, text, needed, rect.width());
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, lines.join(u'\n'), textRole);
}

void BNTextFit::note(QWidget *widget, const QString &text, qreal needed, qreal room)
{
    using namespace text_fit_detail;
    widget->setProperty(kText, text);
    widget->setProperty(kNeeded, needed);
    widget->setProperty(kRoom, room);
    const QString given = widget->property(kGivenTip).toString();
    const bool ownTip = !widget->toolTip().isEmpty() && widget->toolTip() != given;
    if (isCut(needed, room)) {
        if (ownTip)
            return;
        if (widget->toolTip() != text)
            widget->setToolTip(text);
        widget->setProperty(kGivenTip, text);
    } else if (!given.isEmpty() && !ownTip) {
        widget->setToolTip({});
        widget->setProperty(kGivenTip, QVariant());
    }
}

void BNTextFit::notePainted(QWidget *widget, const QRectF &box, const QString &text, const BNTextStyle &style,
                            int maxLines)
{
    using namespace text_fit_detail;
    if (maxLines == 1) {
        widget->setProperty(kLines, 1);
        note(widget, text, BNTextPainter::measure(text, style, QWIDGETSIZE_MAX, 1).width(), box.width());
        return;
    }
    // Wrapped: cut when the lines it may use hold less than the whole text, when a word is wider than the
    // box (it runs over the widget's padding and border), or when the lines are taller than the widget.
    const bool whole = BNTextPainter::fits(text, style, box.width(), maxLines);
    const qreal line = BNTextPainter::measure(QStringLiteral("X"), style, QWIDGETSIZE_MAX, 1).height();
    const QSizeF laidOut = BNTextPainter::measure(text, style, box.width(), maxLines);
    widget->setProperty(kLines, line > 0 ? qRound(laidOut.height() / line) : 1);
    if (whole && isCut(laidOut.width(), box.width())) {
        note(widget, text, laidOut.width(), box.width());
        return;
    }
    const bool tall = laidOut.height() > widget->height() + 1;
    note(widget, text, whole && !tall ? box.width() : box.width() + 1, box.width());
}

void BNTextFit::noteInsideBorder(QWidget *widget, const QString &text, const QRectF &textBox,
                                 const QRectF &insideBorder)
{
    const qreal gap = std::min(textBox.left() - insideBorder.left(), insideBorder.right() - textBox.right());
    if (gap + 0.5 >= kBorderClearance)
        return;
    note(widget, text, textBox.width() + 2 * kBorderClearance, insideBorder.width());
}

void BNTextFit::setFixedTexts(QSet<QString> texts)
{
    QSet<QString> simplified;
    for (const QString &text : std::as_const(texts))
        simplified.insert(text.simplified());
    text_fit_detail::fixedTexts() = std::move(simplified);
}

BNTextFitReport BNTextFit::check(QWidget *root)
{
    using namespace text_fit_detail;
    BNTextFitReport report;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        if (widget->width() <= 0)
            continue;
        // What it needs at its width: a text that wraps asks for its height at that width.
        const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                       : widget->sizeHint().height();
        if (widget->height() < wanted / 2) {
            // A layout that gave the widget less than half its height drew its text out of sight (or not
            // at all): a text squeezed so is as cut as one elided.
            QString squeezed = widget->property(kText).toString();
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                squeezed = label->text();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && squeezed.isEmpty())
                squeezed = button->text();
            if (!squeezed.isEmpty() && !inScrolledOut(widget, root)) {
                ++report.texts;
                report.problems.push_back({describe(widget, root) + QStringLiteral(" (squeezed out of its row)"),
                                           squeezed, wanted, widget->height()});
            }
            continue;
        }
        QString text;
        int needed = 0;
        int room = 0;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.isEmpty())
                continue;
            const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                             -label->margin());
            // A label that elides its text itself shows the elided text and keeps the whole as tooltip: a
            // caption cut so is found by its whole.
            if (const QString whole = label->toolTip(); !rich && text.endsWith(QChar(0x2026)) && isFixed(whole) &&
                                                        whole.simplified().startsWith(text.chopped(1).simplified())) {
                ++report.texts;
                report.problems.push_back({describe(label, root) + QStringLiteral(" (caption elided)"), whole,
                                           lineWidth(label->fontMetrics(), whole), box.width()});
                continue;
            }
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            if (rich)
                document.setHtml(text);
            else
                document.setPlainText(text);
            if (label->wordWrap()) {
                // A wrapped text grows downwards: cut when its lines need more height than it has.
                document.setTextWidth(box.width());
                const int height = qCeil(document.size().height());
                ++report.texts;
                if (height > box.height() + 1 && !tipShows(label, document.toPlainText()))
                    report.problems.push_back({describe(label, root), document.toPlainText(), height, box.height()});
                else if (inMenu(label, root) && laidOutLines(document) > 1)
                    report.problems.push_back({describe(label, root) + QStringLiteral(" (wraps in a menu)"),
                                               document.toPlainText(), qCeil(document.idealWidth()), box.width()});
                continue;
            }
            if (rich) {
                needed = qCeil(document.idealWidth());
                text = document.toPlainText();
            } else {
                needed = lineWidth(label->fontMetrics(), text);
                // Lines of its own break: a menu item takes one, elsewhere they must fit the label's height.
                if (const int lines = int(text.count(u'\n')) + 1; lines > 1) {
                    // The last line's leading and descent may go: the glyphs still read.
                    const int height = (lines - 1) * label->fontMetrics().lineSpacing() + label->fontMetrics().ascent();
                    if (inMenu(label, root)) {
                        ++report.texts;
                        report.problems.push_back(
                            {describe(label, root) + QStringLiteral(" (wraps in a menu)"), text, needed, box.width()});
                        continue;
                    }
                    if (height > box.height() + 1 && !tipShows(label, text)) {
                        ++report.texts;
                        report.problems.push_back(
                            {describe(label, root) + QStringLiteral(" (lines taller than their room)"), text, height,
                             box.height()});
                        continue;
                    }
                }
            }
            room = box.width() - std::max(0, label->indent());
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                ++report.texts;
                const int tabNeeds = lineWidth(tabs->fontMetrics(), tabs->tabText(i));
                const int tabRoom = tabs->tabRect(i).width();
                if (isCut(tabNeeds, tabRoom) &&
                    (!tabs->tabToolTip(i).contains(tabs->tabText(i)) || isFixed(tabs->tabText(i))))
                    report.problems.push_back({describe(tabs, root), tabs->tabText(i), tabNeeds, tabRoom});
            }
            continue;
        } else if (widget->property(kText).isValid()) {
            // Buttons, tabs and menu items tell at paint what they drew in how much room.
            text = widget->property(kText).toString();
            needed = qRound(widget->property(kNeeded).toReal());
            room = qRound(widget->property(kRoom).toReal());
            if (widget->property(kLines).toInt() > 1 && inMenu(widget, root)) {
                ++report.texts;
                report.problems.push_back(
                    {describe(widget, root) + QStringLiteral(" (wraps in a menu)"), text, needed, room});
                continue;
            }
        } else if (auto *field = qobject_cast<QLineEdit *>(widget);
                   field && field->text().isEmpty() && !field->placeholderText().isEmpty()) {
            // An empty field's hint tells what to type: it must read whole.
            text = field->placeholderText();
            needed = lineWidth(field->fontMetrics(), text);
            const QMargins margins = field->textMargins();
            const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr,
                                                                              field)
                                                : 0;
            room = field->contentsRect().width() - margins.left() - margins.right() - 2 * frame -
                   2 * kLineEditMargin;
            ++report.texts;
            if (isCut(needed, room))
                report.problems.push_back({describe(field, root) + QStringLiteral(" (hint)"), text, needed, room});
            continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
            // A button that drew its text some other way: its text must at least fit its width.
            text = button->text();
            needed = lineWidth(button->fontMetrics(), text);
            room = button->width();
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        ++report.texts;
        const bool tip = tipShows(widget, text);
        if (isCut(needed, room) && (!tip || isFixed(text))) {
            report.problems.push_back(
                {describe(widget, root) + (tip ? QStringLiteral(" (caption elided)") : QString()), text, needed, room});
            continue;
        }
        // Pushed partly out of its container, the text is cut whatever the widget itself does.
        const int visible = visibleWidth(widget, root);
        if (visible > 0 && visible < widget->width() - 1 && visible < std::min(needed, room) && !tip)
            report.problems.push_back({describe(widget, root) + QStringLiteral(" (cut by its container)"), text,
                                       std::min(needed, room), visible});
    }
    checkControlsInView(widgets, root, report);
    return report;
}
