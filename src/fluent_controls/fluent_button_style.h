// How a kit button fills, pads and outlines itself in each of its states.
#pragma once

#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

struct ButtonStates {
    bool disabled = false;
    bool hovered = false;
    bool pressed = false;
};

struct ButtonShape {
    qreal radius = 4;
    qreal borderWidth = 1;
    QColor borderColor = QColor::fromRgba(0xFFEFEEEE);

    bool operator==(const ButtonShape &) const = default;
};

struct FluentButtonStyle {
    std::function<QColor(const ButtonStates &)> background;
    std::function<QMargins(const ButtonStates &)> padding;
    std::function<std::optional<ButtonShape>(const ButtonStates &)> shape;

    // The control set's plain button: light fill that darkens when hovered and pressed.
    static FluentButtonStyle standard()
    {
        return {
            [](const ButtonStates &s) {
                if (s.disabled)
                    return QColor::fromRgba(0xFFF5F5F5);
                if (s.pressed)
                    return QColor::fromRgba(0xFFF0F0F0);
                return s.hovered ? QColor::fromRgba(0xFFF6F6F6) : QColor::fromRgba(0xFFFBFBFB);
            },
            [](const ButtonStates &) { return QMargins(11, 5, 11, 6); },
            [](const ButtonStates &s) {
                return std::optional<ButtonShape>(
                    ButtonShape{4, 1, s.pressed ? QColor::fromRgba(0xFFE5E5E5) : QColor::fromRgba(0xFFD6D6D6)});
            },
        };
    }
};
