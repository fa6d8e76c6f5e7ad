// A strip of document tabs of one shared width, scrolling when they do not fit, over the selected tab's page.
#pragma once

#include "vevuzevido/views/widgets/fluent_tab.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class FluentTabHeader;
class FluentTabStripButton;
class KitTween;
class QStackedLayout;

struct FluentTabViewOptions {
    int currentIndex = 0;
    std::function<void(int)> onChanged; // the user asks to select a tab
    std::vector<FluentTab> tabs;
    std::function<void()> onNewPressed; // none: no add button
    QWidget *footer = nullptr;          // right of the strip; taken over
    int minTabWidth = 80;
    int maxTabWidth = 240;
    int headerHeight = 40;
    int closeDelayMs = 400; // how long the tabs keep their width after a close
    std::optional<QColor> hoverColor; // none: the theme's subtle fill
};

// The control set's labels of the strip's buttons.
struct FluentTabLabels {
    QString addTab;
    QString scrollBackward;
    QString scrollForward;
    QString closeTab;
    static FluentTabLabels forLocale(const QLocale &locale);
};

class FluentTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStartPadding = 8;
    static constexpr int kFooterPadding = 12;
    // Room the strip keeps for the add button when it shares out the width.
    static constexpr int kAddRoom = 32;
    static constexpr int kWidthAnimationMs = 167;
    static constexpr int kScrollAnimationMs = 100;
    static constexpr int kDividerHeight = 34;
    static constexpr int kDividerMargin = 8;

    explicit FluentTabView(FluentTabViewOptions options, QWidget *parent = nullptr);

    // The owner's new list and selection; scroll position and a running width hold are kept.
    void setOptions(FluentTabViewOptions options);
    const FluentTabViewOptions &options() const { return options_; }

    // Runs the tab's onClosed and keeps the tab width for the close delay.
    void close(int index);

    // The shared width worked out at the last layout, the held width and the width tabs now have.
    double preferredTabWidth() const { return preferredWidth_; }
    std::optional<double> heldTabWidth() const { return heldWidth_; }
    double tabWidth() const { return shownWidth_; }
    bool isOverflowing() const { return overflow_; }
    double scrollOffset() const { return offset_; }
    double maxScrollOffset() const;
    // Whether the divider after the tab at index shows.
    bool isDividerVisible(int index) const;

    FluentTabHeader *tabHeader(int index) const;
    FluentTabStripButton *addButton() const { return addButton_; }
    FluentTabStripButton *backwardButton() const { return backButton_; }
    FluentTabStripButton *forwardButton() const { return forwardButton_; }
    QWidget *stripViewport() const { return viewport_; }
    QWidget *pageArea() const { return pages_; }
    // The page on show, or none.
    QWidget *currentPage() const;

    // One tab forward or back, as the scroll buttons do.
    void scrollByTab(bool forward, bool animated = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncHeaders();
    void syncPages();
    void layoutHeader(bool animated = true);
    void placeStrip();
    void setOffset(double offset);
    void scrollTo(double offset, bool animated);
    void ensureCurrentVisible();
    void paintRow(QPainter &painter);
    double tabLeft(int index, double width) const;
    void select(int index);
    void askForNewTab();

    FluentTabViewOptions options_;
    QWidget *header_;
    QWidget *viewport_;
    QWidget *row_;
    QWidget *pages_;
    QStackedLayout *pageStack_;
    QWidget *emptyPage_;
    FluentTabStripButton *addButton_;
    FluentTabStripButton *backButton_;
    FluentTabStripButton *forwardButton_;
    std::vector<FluentTabHeader *> headers_;
    std::vector<QPointer<QWidget>> bodies_;
    KitTween *widthTween_;
    KitTween *scrollTween_;

    double preferredWidth_ = 0;
    double shownWidth_ = 0;
    std::optional<double> heldWidth_;
    quint64 holdGeneration_ = 0;
    bool overflow_ = false;
    double offset_ = 0;
    int viewportWidth_ = 0;
    bool laidOut_ = false;
    bool shownOnce_ = false;
};
