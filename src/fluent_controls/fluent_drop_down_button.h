// A button showing the current choice that opens a menu of rows below itself.
#pragma once

#include "fluent_controls/flyout_controller.h"
#include "fluent_controls/fluent_button_style.h"
#include "fluent_controls/fluent_menu_flyout.h"

#include <QAbstractButton>
#include <QFuture>

class QHBoxLayout;

class FluentDropDownButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int titleGap = 8;
    static constexpr qreal menuOffset = 8;
    static constexpr qreal menuElevation = 5;
    static constexpr int slideMs = 167;

    struct Options {
        QWidget *title = nullptr;    // taken over by the button
        QWidget *trailing = nullptr; // taken over by the button
        FluentMenuRows items;        // none: a press does nothing
        bool disabled = false;
        QMargins menuPadding{8, 8, 8, 8};
        std::optional<BoxConstraints> menuConstraints;
        bool menuSelectedAlways = false;
        FluentMenuTheme menuTheme;
        FluentButtonStyle style = FluentButtonStyle::standard();
    };

    explicit FluentDropDownButton(Options options, QWidget *parent = nullptr);
    ~FluentDropDownButton() override;

    const Options &options() const { return m_options; }
    void setDisabled(bool disabled);
    void setMenuConstraints(std::optional<BoxConstraints> constraints);
    // Rows of the next opening; an open menu keeps its own.
    void setItems(FluentMenuRows items) { m_options.items = std::move(items); }
    void setStyle(FluentButtonStyle style);

    bool isOpen() const { return m_controller->isOpen(); }
    FlyoutController *controller() const { return m_controller; }
    FluentMenuFlyout *menu() const;

    // Opens the menu below the button; the future completes when it has closed. Does nothing while
    // open or without rows.
    QFuture<QVariant> open(bool barrierDismissible = true, bool dismissWithEsc = true,
                           bool dismissOnPointerMoveAway = false);

    // Copies of the rows whose presses run the originals' handlers; sub-menus are copied when built.
    static FluentMenuRows transformItems(const FluentMenuRows &rows);

    // Slides the menu in from its side of the target, clipped to its own box.
    static void defaultTransitionBuilder(QWidget *menu, FlyoutPlacementMode placement);

    // What the button draws now; while the menu is open the outline is the pressed one.
    ButtonStates states() const;
    QColor currentBackground() const;
    std::optional<ButtonShape> currentShape() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyPadding();

    Options m_options;
    FlyoutController *m_controller;
    QHBoxLayout *m_row;
    bool m_hovered = false;
};
