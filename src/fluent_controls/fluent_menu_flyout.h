// A menu shown in a flyout: a scrollable column of item, sub-menu and separator rows.
#pragma once

#include "fluent_controls/box_constraints.h"
#include "fluent_controls/fluent_menu_flyout_item.h"
#include "fluent_controls/fluent_menu_theme.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class MenuFlyoutSubItemView;

struct FluentMenuFlyoutOptions {
    QColor color = Qt::white;
    qreal elevation = 5;
    std::optional<BoxConstraints> constraints;
    std::optional<QMargins> padding; // none counts as zero
    // The highlight follows the pointer and stays on the last row entered.
    bool selectedAlways = false;
    FluentMenuTheme theme;
    QString key; // becomes the object name, so callers can find the menu
};

class FluentMenuFlyout : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 6;

    explicit FluentMenuFlyout(FluentMenuRows items, FluentMenuFlyoutOptions options = {},
                              QWidget *parent = nullptr);

    // The menu a row view belongs to.
    static FluentMenuFlyout *of(const QWidget *widget);

    const FluentMenuRows &items() const { return m_items; }
    const FluentMenuFlyoutOptions &options() const { return m_options; }
    QMargins padding() const { return m_options.padding.value_or(QMargins()); }
    // A menu with a sub-menu row tracks the pointer to close sub-menus it leaves behind.
    bool tracksHover() const { return m_tracksHover; }

    QWidget *rowView(int index) const { return m_rowViews.value(index); }
    int rowCount() const { return int(m_rowViews.size()); }
    QList<MenuFlyoutSubItemView *> subItemViews() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRow(const FluentMenuRow &row, bool hasLeading);
    void followPointer(FluentMenuFlyoutItem *entered);
    void closeSubMenusAway(const QPoint &overlayPos);

    FluentMenuRows m_items;
    FluentMenuFlyoutOptions m_options;
    bool m_tracksHover = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QList<QWidget *> m_rowViews;
};
