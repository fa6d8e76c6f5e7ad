// The visual row of a menu flyout: icon, label, trailing text or chevron on a rounded, state-coloured
// background.
#pragma once

#include "fluent_controls/box_constraints.h"
#include "fluent_controls/fluent_menu_theme.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMargins>

#include <optional>

class QPainter;

class FluentFlyoutListTitle : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 5;
    static constexpr int iconSize = 16;
    static constexpr int trailingIconSize = 12;
    static constexpr int gap = 10;

    explicit FluentFlyoutListTitle(QWidget *parent = nullptr);

    void setLeading(const QIcon &icon, bool placeholder);
    void setTrailing(const QString &text, const QIcon &icon, bool chevron);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setPadding(const QMargins &padding);
    void setConstraints(const std::optional<BoxConstraints> &constraints);
    const std::optional<BoxConstraints> &constraints() const { return m_constraints; }
    void setTheme(const FluentMenuTheme &theme);
    // The label's own colour and size, each falling back to the theme's foreground and 14 pixels.
    void setLabelStyle(std::optional<QColor> color, std::optional<int> pixelSize);
    // Views laid out in place of the painted label and trailing part; the row takes them over. Clicks
    // and hovering go to the row.
    void setViews(QWidget *label, QWidget *trailing);
    const FluentMenuTheme &theme() const { return m_theme; }

    // Where the label starts: after the icon slot when there is one.
    int labelX() const;
    // The fill drawn for the row's current state, transparent when none.
    QColor stateColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoverEntered();
    void hoverLeft();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintFocus(QPainter &p) const;
    QFont labelFont() const;
    QFont trailingFont() const;
    int trailingWidth() const;
    int chromeWidth() const;

    QIcon m_leading;
    bool m_placeholder = false;
    QString m_trailingText;
    QIcon m_trailingIcon;
    bool m_chevron = false;
    bool m_selected = false;
    bool m_hovered = false;
    QMargins m_padding{8, 8, 8, 8};
    std::optional<BoxConstraints> m_constraints;
    FluentMenuTheme m_theme;
    std::optional<QColor> m_labelColor;
    std::optional<int> m_labelPixelSize;
};
