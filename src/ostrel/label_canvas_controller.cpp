#include "ostrel/label_canvas_controller.h"

#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_text_node.h"

#include <algorithm>
#include <chrono>
#include <numbers>

QString LabelCanvasController::lastJsonVersion = QString::fromLatin1(kLabelJsonVersion);
QString LabelCanvasController::lastFontDirectory;

namespace label_controller_detail {

QPointF turned(QPointF p, double radians)
{
    return {p.x() * std::cos(radians) - p.y() * std::sin(radians), p.x() * std::sin(radians) + p.y() * std::cos(radians)};
}

QPointF centreOf(const InfiniteCanvasNode &node)
{
    return node.rect().center();
}

void moveTo(InfiniteCanvasNode &node, QPointF offset)
{
    NodeUpdate change;
    change.offset = offset;
    node.update(change);
}

// The words a new node of a kind is named with (joined by "-"): one list per name the kind gives.
QList<QStringList> defaultNameKeys(NodeCode code)
{
    const auto one = [](const char *key) { return QList<QStringList>{{QString::fromLatin1(key)}}; };
    switch (code) {
    case NodeCode::text:
        return one("new_text");
    case NodeCode::barcode:
        return one("new_barcode");
    case NodeCode::qrcode:
        return one("new_qrcode");
    case NodeCode::serialNumber:
        return one("new_serial");
    case NodeCode::image:
        return one("new_image");
    case NodeCode::datetime:
        return one("new_time");
    case NodeCode::material:
        return one("new_material");
    case NodeCode::symbol:
        return one("new_symbol");
    case NodeCode::table:
        return one("new_table");
    case NodeCode::line:
        return {{QStringLiteral("new_shape"), QStringLiteral("new_shape_line")}};
    case NodeCode::path:
        return {{QStringLiteral("new_shape"), QStringLiteral("new_shape_rectangle")},
                {QStringLiteral("new_shape"), QStringLiteral("new_shape_circular")},
                {QStringLiteral("new_shape"), QStringLiteral("new_shape_triangle")}};
    default:
        return {};
    }
}

QStringList defaultNames(NodeCode code)
{
    QStringList names;
    for (const QStringList &keys : defaultNameKeys(code)) {
        QStringList words;
        for (const QString &key : keys)
            words << osTr(key);
        names << words.join(QLatin1Char('-'));
    }
    return names;
}

// A name the editor gave in the old language (its default, perhaps numbered to be unique) in the new one;
// none for a name of the user's own.
std::optional<QString> renamed(const QString &name, const QStringList &before, const QStringList &after)
{
    for (qsizetype at = 0; at < before.size(); ++at) {
        if (!name.startsWith(before[at]))
            continue;
        const QStringView number = QStringView(name).mid(before[at].size());
        if (std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return after[at] + number.toString();
    }
    return std::nullopt;
}

} // namespace label_controller_detail

LabelCanvasController::LabelCanvasController(const Args &args, QObject *parent)
    : InfiniteCanvasController(args.nodes, args.circular, args.quarterTurns, args.size, args.unitScale, parent),
      arrowStep(args.arrowStep), fontDirectory(args.fontDirectory), backgroundImage(args.backgroundImage),
      backgroundColor(args.backgroundColor),
      copyNodes(args.copyNodes ? args.copyNodes : std::make_shared<QList<LabelNodePtr>>()), locale_(args.locale),
      clock_([] { return QDateTime::currentDateTime(); })
{
    lastJsonVersion = QString::fromLatin1(kLabelJsonVersion);
    lastFontDirectory = fontDirectory;
    LabelLocalizationsDelegate::setCurrentString(std::nullopt, locale_);
    enableRealTimer();
}

QLocale LabelCanvasController::locale() const
{
    const QString language = osTr(QStringLiteral("language_code"));
    const QString country = osTr(QStringLiteral("country_code"));
    if (language != QStringLiteral("language_code") && country != QStringLiteral("country_code"))
        locale_ = QLocale(language + QLatin1Char('_') + country);
    return locale_;
}

LabelCanvasController::~LabelCanvasController() = default;

LabelCanvasController::EditorWords LabelCanvasController::EditorWords::current()
{
    using namespace label_controller_detail;
    EditorWords words;
    words.placeholder = osTr(QStringLiteral("text_double_input"));
    for (size_t code = 0; code < LvEnumTraits<NodeCode>::names.size(); ++code)
        words.names.insert(int(code), defaultNames(NodeCode(code)));
    return words;
}

void LabelCanvasController::setLocale(const QLocale &locale)
{
    setLocale(locale, EditorWords::current());
}

void LabelCanvasController::setLocale(const QLocale &locale, const EditorWords &before)
{
    using namespace label_controller_detail;
    // What the editor itself wrote into the nodes (a new text's "double-click" text, a new node's name) is
    // in the language of its day: it follows the new one, so that a new text's content field stays empty
    // and its panel is headed in the new language. Names and texts of the user's own stay.
    locale_ = locale;
    LabelLocalizationsDelegate::setCurrentString(LabelLocalizationsDelegate::stringFromLocale(locale));
    for (const NodePtr &node : std::as_const(nodes)) {
        const auto label = std::dynamic_pointer_cast<LabelCanvasNode>(node);
        if (!label || !label->label)
            continue;
        if (const auto name = renamed(*label->label, before.names.value(int(label->code())), defaultNames(label->code())))
            label->label = *name;
    }
    for (const NodePtr &node : std::as_const(nodes)) {
        const auto text = std::dynamic_pointer_cast<LvTextNode>(node);
        if (text && text->text() == before.placeholder)
            text->setText(osTr(QStringLiteral("text_double_input")));
    }
    // The nodes' own words (an empty text's hint, an error label) follow the language: none may be copied
    // from a picture kept of the old one.
    for (const NodePtr &node : std::as_const(nodes))
        node->markChanged();
    notifyListeners();
}

void LabelCanvasController::enableRealTimer()
{
    if (realTimer_)
        return;
    realTimer_ = new QTimer(this);
    realTimer_->setInterval(kClockIntervalMs);
    connect(realTimer_, &QTimer::timeout, this, &LabelCanvasController::tickRealTimer);
    realTimer_->start();
}

void LabelCanvasController::tickRealTimer()
{
    if (!realTimer_)
        return;
    const QDateTime now = clock_();
    // Listeners hear the tick after the timer's handler has returned.
    QMetaObject::invokeMethod(
        this, [this, now] {
            if (realTimer_)
                emit realTimerTick(now);
        },
        Qt::QueuedConnection);
}

void LabelCanvasController::copy(const QList<NodePtr> &nodes)
{
    QList<LabelNodePtr> snapshots;
    for (const NodePtr &node : nodes) {
        // A snapshot, not the live node: later edits, a cut or disposal cannot change what is pasted.
        if (const auto label = std::dynamic_pointer_cast<LabelCanvasNode>(node)) {
            NodeCopyArgs args;
            args.key = label->key;
            args.offset = label->offset();
            snapshots.append(label->copy(args));
        }
    }
    copyNodes->clear();
    copyNodes->append(snapshots);
    pasteCount = 0;
    notifyListeners();
}

void LabelCanvasController::cut(const QList<NodePtr> &cutNodes)
{
    copy(cutNodes);
    QSet<QString> keys;
    for (const NodePtr &node : cutNodes)
        keys.insert(node->key);
    QList<NodePtr> kept;
    for (const NodePtr &node : std::as_const(nodes)) {
        if (keys.contains(node->key)) {
            node->removeListenersOf(this);
            node->dispose();
        } else {
            kept.append(node);
        }
    }
    nodes = kept;
    pasteCount -= 1;
    checkSelected();
    // Recorded before the views rebuild: a field that loses its node then commits nothing of its own.
    addChangeStack(true);
    notifyListeners();
}

void LabelCanvasController::paste()
{
    if (!hasCopy())
        return;
    qint64 id = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    QList<NodePtr> copies;
    OrderedKeySet keys;
    for (const LabelNodePtr &node : std::as_const(*copyNodes)) {
        if (!node)
            continue;
        const QString key = QString::number(id++);
        keys.insert(key);
        NodeCopyArgs args;
        args.key = key;
        args.controller = this;
        copies.append(node->copy(args));
    }
    addAll(copies, true);
    setSelection(keys);
    pasteCount += 1;
}

LabelCanvasController::AlignRect LabelCanvasController::getNodeAngleAlignRect(const InfiniteCanvasNode &node)
{
    using label_controller_detail::turned;
    const QSizeF size = node.realSize();
    const double w = size.width();
    const double h = size.height();
    const double a = node.angle * std::numbers::pi / 180.0;
    const QPointF corners[] = {{0, 0}, turned({w, 0}, a), turned({0, h}, a), turned({w, h}, a)};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPointF &p : corners) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Rotating about the top-left corner instead of the centre shifts the box by t.
    const QPointF c(w / 2, h / 2);
    const QPointF t = c - turned(c, a);
    return {minX + t.x(), minY + t.y(), maxX - t.x(), -(minY + t.y())};
}

void LabelCanvasController::alignEdge(Edge edge)
{
    using label_controller_detail::moveTo;
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return;
    const double labelWidth = canvasSize.width();
    const double labelHeight = canvasSize.height();
    QRectF bounds(0, 0, labelWidth, labelHeight);
    if (selected.size() > 1) {
        const auto joint = getMaxSelectionSize();
        if (!joint)
            return;
        bounds = *joint;
    }
    for (const NodePtr &node : selected) {
        const AlignRect r = getNodeAngleAlignRect(*node);
        const QSizeF size = node->realSize();
        QPointF offset = node->offset();
        switch (edge) {
        case Edge::left:
            offset.setX(bounds.left() - r.left);
            break;
        case Edge::right:
            offset.setX(bounds.right() - size.width() + r.left);
            break;
        case Edge::top:
            offset.setY(bounds.top() + r.bottom);
            break;
        case Edge::bottom:
            offset.setY(bounds.bottom() - size.height() - r.bottom);
            break;
        }
        moveTo(*node, offset);
    }
    notifyListeners();
    addChangeStack();
}

void LabelCanvasController::alignLeft()
{
    alignEdge(Edge::left);
}

void LabelCanvasController::alignRight()
{
    alignEdge(Edge::right);
}

void LabelCanvasController::alignTop()
{
    alignEdge(Edge::top);
}

void LabelCanvasController::alignBottom()
{
    alignEdge(Edge::bottom);
}

void LabelCanvasController::setNodeCenter(InfiniteCanvasNode &node, std::optional<double> dx, std::optional<double> dy)
{
    const QSizeF size = node.realSize();
    QPointF offset = node.offset();
    if (dx)
        offset.setX(*dx - size.width() / 2);
    if (dy)
        offset.setY(*dy - size.height() / 2);
    label_controller_detail::moveTo(node, offset);
}

double LabelCanvasController::getSelectionMaxWidth() const
{
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return 0;
    double left = selected.front()->rect().left();
    double right = selected.front()->rect().right();
    for (const NodePtr &node : selected) {
        left = std::min(left, node->rect().left());
        right = std::max(right, node->rect().right());
    }
    return left + right;
}

double LabelCanvasController::getSelectionMaxHeight() const
{
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return 0;
    double top = selected.front()->rect().top();
    double bottom = selected.front()->rect().bottom();
    for (const NodePtr &node : selected) {
        top = std::min(top, node->rect().top());
        bottom = std::max(bottom, node->rect().bottom());
    }
    return top + bottom;
}

void LabelCanvasController::alignCenterHorizontal()
{
    const QList<NodePtr> selected = selection();
    if (selected.size() == 1) {
        setNodeCenter(*selected.front(), canvasSize.width() / 2, std::nullopt);
    } else if (selected.size() > 1) {
        const double a = getSelectionMaxWidth();
        for (const NodePtr &node : selected)
            setNodeCenter(*node, a / 2, std::nullopt);
    }
    notifyListeners();
    addChangeStack();
}

void LabelCanvasController::alignCenterVertical()
{
    const QList<NodePtr> selected = selection();
    if (selected.size() == 1) {
        setNodeCenter(*selected.front(), std::nullopt, canvasSize.height() / 2);
    } else if (selected.size() > 1) {
        const double a = getSelectionMaxHeight();
        for (const NodePtr &node : selected)
            setNodeCenter(*node, std::nullopt, a / 2);
    }
    notifyListeners();
    addChangeStack();
}

void LabelCanvasController::alignSpaceBetweenHorizontal()
{
    using label_controller_detail::centreOf;
    QList<NodePtr> sorted = selection();
    if (sorted.size() < 3)
        return;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NodePtr &a, const NodePtr &b) { return centreOf(*a).x() < centreOf(*b).x(); });
    const double first = centreOf(*sorted.front()).x();
    const double last = centreOf(*sorted.back()).x();
    const auto n = sorted.size();
    for (qsizetype i = 0; i < n; ++i)
        setNodeCenter(*sorted[i], first + (last - first) / double(n - 1) * double(i), std::nullopt);
    notifyListeners();
    addChangeStack();
}

void LabelCanvasController::alignSpaceBetweenVertical()
{
    using label_controller_detail::centreOf;
    QList<NodePtr> sorted = selection();
    if (sorted.size() < 3)
        return;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NodePtr &a, const NodePtr &b) { return centreOf(*a).y() < centreOf(*b).y(); });
    const double first = centreOf(*sorted.front()).y();
    const double last = centreOf(*sorted.back()).y();
    const auto n = sorted.size();
    for (qsizetype i = 0; i < n; ++i)
        setNodeCenter(*sorted[i], std::nullopt, first + (last - first) / double(n - 1) * double(i));
    notifyListeners();
    addChangeStack();
}

void LabelCanvasController::nudge(QPointF direction, bool record, const NudgeSkip &skip, std::optional<double> step)
{
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return;
    const double d = step.value_or(arrowStep);
    for (const NodePtr &node : selected) {
        if (skip && skip(node))
            continue;
        label_controller_detail::moveTo(*node, node->offset() + direction * d);
    }
    notifyListeners();
    if (record)
        addChangeStack();
}

void LabelCanvasController::panSelectionLeft(bool record, const NudgeSkip &skip, std::optional<double> step)
{
    nudge({-1, 0}, record, skip, step);
}

void LabelCanvasController::panSelectionRight(bool record, const NudgeSkip &skip, std::optional<double> step)
{
    nudge({1, 0}, record, skip, step);
}

void LabelCanvasController::panSelectionUp(bool record, const NudgeSkip &skip, std::optional<double> step)
{
    nudge({0, -1}, record, skip, step);
}

void LabelCanvasController::panSelectionDown(bool record, const NudgeSkip &skip, std::optional<double> step)
{
    nudge({0, 1}, record, skip, step);
}

void LabelCanvasController::dispose(const QString &debugTag)
{
    if (realTimer_) {
        realTimer_->stop();
        realTimer_->deleteLater();
        realTimer_ = nullptr;
    }
    InfiniteCanvasController::dispose(debugTag);
}
