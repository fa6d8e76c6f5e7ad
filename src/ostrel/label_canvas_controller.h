// The node library's scene controller: clipboard with paste offsets, alignment, centring, even spacing,
// nudging, the one-second clock for live content, the label's locale and background.
#pragma once

#include "canvas/infinite_canvas_controller.h"
#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_image.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>


// The copied nodes, shared by the editors that are open so that a copy in one label pastes in another.
// It holds snapshots taken at copy time, never the live nodes.
using NodeClipboard = std::shared_ptr<QList<LabelNodePtr>>;

class LabelCanvasController : public InfiniteCanvasController {
    Q_OBJECT
public:
    static constexpr int kClockIntervalMs = 1000;

    struct Args {
        std::optional<QColor> backgroundColor;
        std::shared_ptr<LvImage> backgroundImage;
        NodeClipboard copyNodes;
        QString fontDirectory;
        QLocale locale;
        double arrowStep = 1.0;
        double unitScale = 1.0;
        QList<NodePtr> nodes;
        bool circular = false;
        int quarterTurns = 0;
        // Label size in label units.
        QSizeF size;
    };

    explicit LabelCanvasController(const Args &args, QObject *parent = nullptr);
    ~LabelCanvasController() override;

    // Default nudge distance in canvas points.
    double arrowStep;
    QString fontDirectory;
    QString jsonVersion = QString::fromLatin1(kLabelJsonVersion);
    std::shared_ptr<LvImage> backgroundImage;
    // How the background picture fits the label: whole and in proportion.
    Qt::AspectRatioMode backgroundFit = Qt::KeepAspectRatio;
    std::optional<QColor> backgroundColor;
    NodeClipboard copyNodes;
    int pasteCount = 0;

    // Written by every construction; nodes without a controller fall back to them.
    static QString lastJsonVersion;
    static QString lastFontDirectory;

    // The locale of the current string table when it names one, else the stored locale.
    QLocale locale() const;
    // The words the editor writes into nodes itself (a new text's content, the names it gives), in the
    // language of the string table current when they are taken.
    struct EditorWords {
        QString placeholder;
        QHash<int, QStringList> names; // by node code
        static EditorWords current();
    };
    // Stores the locale, makes its string table current, renames the editor's own words and notifies. The
    // table is shared by every open label, so a caller switching several takes the old words once, before
    // the first switch, and hands them to each.
    void setLocale(const QLocale &locale);
    void setLocale(const QLocale &locale, const EditorWords &before);

    // The clock: a 1 s timer that posts the current local date-time through realTimerTick.
    void enableRealTimer();
    bool realTimerActive() const { return realTimer_ != nullptr; }
    // Replaces the clock's time source (tests hand in their own).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // One clock tick: posts the current time to the listeners, after the tick handler returns.
    void tickRealTimer();

    NodePtr getNode(const QString &key) const { return InfiniteCanvasController::getNode(key); }
    bool hasCopy() const { return copyNodes && !copyNodes->isEmpty(); }
    // Clipboard := snapshots of exactly these nodes; the paste counter starts again.
    void copy(const QList<NodePtr> &nodes);
    // copy, then removes the nodes from the scene; the first paste lands where they were.
    void cut(const QList<NodePtr> &nodes);
    // Adds copies of the clipboard with new keys and selects exactly them.
    virtual void paste();

    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void alignCenterHorizontal();
    void alignCenterVertical();
    void alignSpaceBetweenHorizontal();
    void alignSpaceBetweenVertical();

    // Keeps a node in place when it answers true (the editor skips tables with a cell selection).
    using NudgeSkip = std::function<bool(const NodePtr &node)>;
    void panSelectionLeft(bool record = false, const NudgeSkip &skip = {}, std::optional<double> step = {});
    void panSelectionRight(bool record = false, const NudgeSkip &skip = {}, std::optional<double> step = {});
    void panSelectionUp(bool record = false, const NudgeSkip &skip = {}, std::optional<double> step = {});
    void panSelectionDown(bool record = false, const NudgeSkip &skip = {}, std::optional<double> step = {});

    // Where a node's rotated bounding box sticks out of its rectangle: left is the box's left edge
    // relative to x, bottom how far the box's top lies above y.
    struct AlignRect {
        double left;
        double top;
        double right;
        double bottom;
    };
    static AlignRect getNodeAngleAlignRect(const InfiniteCanvasNode &node);
    // The sum of the selection's leftmost left edge and rightmost right edge (unrotated rectangles).
    double getSelectionMaxWidth() const;
    double getSelectionMaxHeight() const;
    // Moves the node so that its centre lies at the given coordinates (only those given).
    static void setNodeCenter(InfiniteCanvasNode &node, std::optional<double> dx, std::optional<double> dy);

    // Stops the clock, then the scene controller's disposal.
    void dispose(const QString &debugTag = {});

signals:
    // A clock tick: the current local date-time.
    void realTimerTick(const QDateTime &now);

private:
    enum class Edge { left, right, top, bottom };
    void alignEdge(Edge edge);
    void nudge(QPointF direction, bool record, const NudgeSkip &skip, std::optional<double> step);

    mutable QLocale locale_;
    QTimer *realTimer_ = nullptr;
    std::function<QDateTime()> clock_;
};
