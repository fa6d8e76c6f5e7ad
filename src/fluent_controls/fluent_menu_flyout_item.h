// Rows a menu flyout lists: the row base and the plain item.
#pragma once

#include "fluent_controls/box_constraints.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Row descriptions are shared: the menu writes the selection flags back into them, so a menu built
// again from the same rows shows the same selection.
class FluentMenuFlyoutRow {
public:
    virtual ~FluentMenuFlyoutRow() = default;
};

using FluentMenuRow = std::shared_ptr<FluentMenuFlyoutRow>;
using FluentMenuRows = QList<FluentMenuRow>;

class FluentMenuFlyoutItem : public FluentMenuFlyoutRow {
public:
    FluentMenuFlyoutItem(QString text, std::function<void()> onPressed)
        : text(std::move(text)), onPressed(std::move(onPressed))
    {
    }

    static std::shared_ptr<FluentMenuFlyoutItem> create(QString text, std::function<void()> onPressed = {})
    {
        return std::make_shared<FluentMenuFlyoutItem>(std::move(text), std::move(onPressed));
    }

    QString text;
    std::function<void()> onPressed;
    QIcon leading;        // 16 by 16 before the label
    QString trailingText; // e.g. a shortcut, drawn faint after the label
    QIcon trailingIcon;   // drawn at 12 after the label
    std::optional<QColor> textColor;  // the theme's foreground when none
    std::optional<int> textPixelSize; // 14 when none
    bool selected = false;
    QMargins padding{8, 8, 8, 8};
    std::optional<BoxConstraints> constraints; // when given the row keeps its own width
    bool clickDismiss = true;                  // close the flyout before running the handler
    bool useIconPlaceholder = false;           // set by the menu when any row has a leading icon
    // Views in place of the label and of the trailing icon, built each time a menu shows the row.
    std::function<QWidget *()> textView;
    std::function<QWidget *()> trailingView;
};
