// Rebuilds its view from the pointer's hover state as the pointer enters and leaves.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BNMouseStateBuilder : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(QWidget *parent, bool hovered)>;

    // Calls `builder` before returning, so whatever it captures must be ready by then and stay
    // valid as long as this widget.
    BNMouseStateBuilder(Builder builder, std::optional<Qt::CursorShape> cursor = {}, QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QWidget *view() const { return m_view; }
    // Counts the first build too, and builds that returned nullptr.
    int buildCount() const { return m_builds; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void rebuild();

    Builder m_builder;
    // Turns null if the view is deleted elsewhere, so rebuild() does not delete it twice.
    QPointer<QWidget> m_view;
    bool m_hovered = false;
    int m_builds = 0;
};
