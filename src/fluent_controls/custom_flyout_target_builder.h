// Wraps a control and opens pop-ups anchored to it: a menu of rows or any built content.
#pragma once

#include "fluent_controls/flyout_controller.h"
#include "fluent_controls/fluent_menu_flyout.h"

#include <QFuture>
#include <QWidget>

class QVBoxLayout;

// What one showFlyout call may change; everything left unset takes the target's default.
struct ShowFlyoutParams {
    FlyoutController::ContentBuilder builder{}; // empty: the default menu
    std::optional<FluentMenuRows> items{};
    std::optional<FlyoutPlacementMode> placementMode{};
    std::optional<QPoint> position{}; // global point; the target's rectangle is then ignored
    qreal additionalOffset = 8;
    qreal margin = 8;
    QColor barrierColor = Qt::transparent;
    bool forceAvailableSpace = false;
    bool shouldConstrainToRootBounds = true;
    std::optional<FlyoutAutoConfiguration> autoModeConfiguration{};
    std::optional<QColor> hoverColor{};
    std::optional<QColor> selectedColor{};
    std::optional<QColor> highlightColor{};
    QColor menuColor = Qt::white;
    std::optional<BoxConstraints> menuConstraints{};
    qreal menuElevation = 5;
    std::optional<QMargins> menuPadding{};
    std::optional<bool> menuSelectedAlways{};
    QString menuKey{};
};

class CustomFlyoutTargetBuilder : public QWidget {
    Q_OBJECT
public:
    // Builds the anchored child; called once at construction and again on each rebuild.
    using Builder = std::function<QWidget *(CustomFlyoutTargetBuilder &target)>;

    struct Options {
        std::optional<qreal> width;
        std::optional<qreal> height;
        std::optional<Qt::Alignment> alignment;
        FluentMenuRows items;
        std::optional<QColor> hoverColor;
        std::optional<QColor> selectedColor;
        std::optional<QColor> highlightColor;
        FlyoutPlacementMode placementMode = FlyoutPlacementMode::bottomLeft;
        std::optional<BoxConstraints> menuConstraints;
        QMargins menuPadding{8, 8, 8, 8};
        bool menuSelectedAlways = false;
        bool watchOpenState = false; // rebuild when the flyout opens and closes
    };

    CustomFlyoutTargetBuilder(Builder builder, Options options, QWidget *parent = nullptr);
    ~CustomFlyoutTargetBuilder() override;

    const Options &options() const { return m_options; }
    bool isOpen() const { return m_controller->isOpen(); }
    FlyoutController *controller() const { return m_controller; }
    QWidget *child() const { return m_child; }

    // Opens the flyout; the future yields the value it was closed with, invalid when dismissed or
    // closed by a menu row.
    QFuture<QVariant> showFlyout(const ShowFlyoutParams &params = {});
    // Default rows and menu limits of the next flyout.
    void setItems(FluentMenuRows items) { m_options.items = std::move(items); }
    void setMenuConstraints(std::optional<BoxConstraints> constraints) { m_options.menuConstraints = constraints; }
    void rebuild();

    // The menu theme with the given row colours, each falling back to the light default.
    static FluentMenuTheme menuTheme(std::optional<QColor> hover, std::optional<QColor> selected,
                                     std::optional<QColor> highlight);

private:
    Builder m_builder;
    Options m_options;
    FlyoutController *m_controller;
    QVBoxLayout *m_layout;
    QWidget *m_child = nullptr;
};
