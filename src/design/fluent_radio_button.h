// A radio button in the Fluent manner: a 16-wide round mark whose look comes from a theme and animates, a gap of
// 6 and a caption. A press reports the opposite of its checked value; the owner decides what becomes of it.
#pragma once

#include "design/bn_style.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class QVariantAnimation;

// The interaction states a radio theme answers for.
struct FluentRadioStates {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool disabled = false;
};

// The look of the mark: a circle with a border drawn inside it and a fill.
struct RadioMarkDecoration {
    QColor borderColor = QColor::fromRgba(0xFF999999);
    qreal borderWidth = 1;
    QColor fill = Qt::transparent;

    static RadioMarkDecoration lerp(const RadioMarkDecoration &a, const RadioMarkDecoration &b, qreal t);
    bool operator==(const RadioMarkDecoration &) const = default;
};

struct FluentRadioButtonTheme {
    using Decoration = std::function<std::optional<RadioMarkDecoration>(const FluentRadioStates &)>;
    Decoration checkedDecoration;
    Decoration uncheckedDecoration;
    // none keeps the caption's own colour.
    std::function<std::optional<QColor>(const FluentRadioStates &)> foregroundColor;
};

class FluentRadioButton : public QAbstractButton {
    Q_OBJECT
public:
    using Callback = std::function<void(bool)>;

    static constexpr qreal kMarkSize = 16;
    static constexpr qreal kGap = 6;
    static constexpr int kChangeMs = 167;

    FluentRadioButton(bool checked, Callback onChanged, QString caption, BNTextStyle captionStyle,
                      FluentRadioButtonTheme theme = {}, QWidget *parent = nullptr);

    // The owner passes the value it keeps; the mark animates to its new look.
    void setCheckedValue(bool checked);
    FluentRadioStates states() const;
    // The mark as drawn now, and where it is heading.
    RadioMarkDecoration markDecoration() const;
    RadioMarkDecoration targetDecoration() const { return m_to; }
    QColor captionColor() const;
    QVariantAnimation *markAnimation() const { return m_animation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void nextCheckState() override {}
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshMark();
    RadioMarkDecoration decorationFor(const FluentRadioStates &states) const;

    Callback m_onChanged;
    BNTextStyle m_captionStyle;
    FluentRadioButtonTheme m_theme;
    bool m_hovered = false;
    RadioMarkDecoration m_from;
    RadioMarkDecoration m_to;
    QVariantAnimation *m_animation;
};
