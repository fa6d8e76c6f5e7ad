/*
 * Hosts the child made by a builder function and opens flyouts anchored to this widget through one
 * FlyoutController. showFlyout() merges the call's parameters with the stored options and shows
 * either the caller's content or a menu of rows. rebuild() swaps the child; with watchOpenState
 * set it also runs on the controller's openChanged, so the builder can read isOpen() and adapt the
 * child.
 */
#include "fluent_controls/custom_flyout_target_builder.h"

#include <QVBoxLayout>

CustomFlyoutTargetBuilder::CustomFlyoutTargetBuilder(Builder builder, Options options, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_options(std::move(options)),
      m_controller(new FlyoutController(this))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_options.width)
        setFixedWidth(qRound(*m_options.width));
    if (m_options.height)
        setFixedHeight(qRound(*m_options.height));
    if (m_options.watchOpenState)
        connect(m_controller, &FlyoutController::openChanged, this, &CustomFlyoutTargetBuilder::rebuild);
    // The builder receives this object, so it runs last, when the controller and layout exist.
    rebuild();
}

CustomFlyoutTargetBuilder::~CustomFlyoutTargetBuilder()
{
    // The flyout closes with its controller; a target being torn down must not rebuild for it.
    m_controller->disconnect(this);
    // Deleted here because QWidget would delete its children only after this class's own members
    // are gone.
    delete m_controller;
}

void CustomFlyoutTargetBuilder::rebuild()
{
    QWidget *next = m_builder ? m_builder(*this) : nullptr;
    // A builder may hand back the same widget, which then stays in the layout; null leaves the
    // target empty.
    if (m_child && m_child != next) {
        m_layout->removeWidget(m_child);
        m_child->hide();
        // Deletion waits for the event loop, since the rebuild may have been started from one of
        // the old child's own handlers.
        m_child->deleteLater();
    }
    m_child = next;
    if (m_child && m_layout->indexOf(m_child) < 0) {
        m_layout->addWidget(m_child, 0, m_options.alignment.value_or(Qt::Alignment()));
        m_child->show();
    }
}

FluentMenuTheme CustomFlyoutTargetBuilder::menuTheme(std::optional<QColor> hover, std::optional<QColor> selected,
                                                     std::optional<QColor> highlight)
{
    FluentMenuTheme theme;
    if (hover)
        theme.hoveredRow = *hover;
    if (highlight)
        theme.pressedRow = *highlight;
    if (selected)
        theme.selectedRow = *selected;
    return theme;
}

QFuture<QVariant> CustomFlyoutTargetBuilder::showFlyout(const ShowFlyoutParams &params)
{
    // A content builder given by the caller bypasses the whole menu branch, so rows, row colours
    // and menu options then have no effect.
    FlyoutController::ContentBuilder builder = params.builder;
    if (!builder) {
        FluentMenuFlyoutOptions menu;
        menu.color = params.menuColor;
        menu.elevation = params.menuElevation;
        menu.constraints = params.menuConstraints ? params.menuConstraints : m_options.menuConstraints;
        menu.padding = params.menuPadding.value_or(m_options.menuPadding);
        menu.selectedAlways = params.menuSelectedAlways.value_or(m_options.menuSelectedAlways);
        menu.key = params.menuKey;
        // Each colour comes from the call, then from the target's options. Selected and highlight
        // finally fall back to the options' hoverColor, not to the call's: a call that sets only
        // hoverColor leaves the other two unchanged.
        const auto hover = params.hoverColor ? params.hoverColor : m_options.hoverColor;
        const auto selected = params.selectedColor ? params.selectedColor
                              : m_options.selectedColor ? m_options.selectedColor
                                                        : m_options.hoverColor;
        const auto highlight = params.highlightColor ? params.highlightColor
                               : m_options.highlightColor ? m_options.highlightColor
                                                          : m_options.hoverColor;
        menu.theme = menuTheme(hover, selected, highlight);
        const FluentMenuRows rows = params.items.value_or(m_options.items);
        // Captured by value, so the builder does not depend on params staying alive.
        builder = [rows, menu](FlyoutOverlay *overlay) -> QWidget * {
            return new FluentMenuFlyout(rows, menu, overlay);
        };
    }
    FlyoutOptions flyout;
    flyout.placementMode = params.placementMode.value_or(m_options.placementMode);
    flyout.position = params.position;
    flyout.additionalOffset = params.additionalOffset;
    flyout.margin = params.margin;
    flyout.barrierColor = params.barrierColor;
    flyout.forceAvailableSpace = params.forceAvailableSpace;
    flyout.shouldConstrainToRootBounds = params.shouldConstrainToRootBounds;
    flyout.autoModeConfiguration = params.autoModeConfiguration;
    return m_controller->showFlyout(this, builder, flyout);
}
