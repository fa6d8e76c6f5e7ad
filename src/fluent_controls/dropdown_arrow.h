// The small downward arrow at the end of a drop-down button, optionally tinted.
#pragma once

#include <QWidget>

#include <optional>

class DropdownArrow : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 12;
    static inline const QColor ownColor = QColor::fromRgba(0xFF666666);

    explicit DropdownArrow(QWidget *parent = nullptr);

    // None draws the arrow in its own colour.
    void setTint(std::optional<QColor> tint);
    QColor color() const { return m_tint.value_or(ownColor); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::optional<QColor> m_tint;
};
