/*
 * Wraps the general tab view in a widget without margins and translates the window's options into
 * the view's own, adding the fixed strip sizes and close delay. Construction and every later
 * setOptions() go through fluentOptions(), so both give the same settings.
 */
#include "vevuzevido/views/widgets/custom_tab_view.h"

#include "vevuzevido/views/widgets/fluent_tab_view.h"

#include <QVBoxLayout>

CustomTabView::CustomTabView(CustomTabViewOptions options, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new FluentTabView(fluentOptions(std::move(options)), this);
    layout->addWidget(view_);
    // Focus given to the wrapper lands on the tab view inside.
    setFocusProxy(view_);
}

void CustomTabView::setOptions(CustomTabViewOptions options)
{
    view_->setOptions(fluentOptions(std::move(options)));
}

FluentTabViewOptions CustomTabView::fluentOptions(CustomTabViewOptions options)
{
    // Callbacks and tabs are moved out of the by-value argument; the footer pointer is passed on
    // as it is.
    FluentTabViewOptions fluent;
    fluent.currentIndex = options.currentIndex;
    fluent.onChanged = std::move(options.onChanged);
    fluent.tabs = std::move(options.tabs);
    fluent.onNewPressed = std::move(options.onNewPressed);
    fluent.footer = options.footer;
    fluent.minTabWidth = kMinTabWidth;
    fluent.maxTabWidth = kMaxTabWidth;
    fluent.headerHeight = kStripHeight;
    fluent.closeDelayMs = kCloseDelayMs;
    fluent.hoverColor = options.hoverColor;
    return fluent;
}
