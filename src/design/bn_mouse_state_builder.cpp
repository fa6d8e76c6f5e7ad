/*
 * Keeps one child view made by the builder and replaces it whenever the pointer enters or leaves.
 * The first build happens in the constructor, with hovered false; after that the hover flag is set
 * before rebuild(), which passes it on.
 */
#include "design/bn_mouse_state_builder.h"

#include <QVBoxLayout>

BNMouseStateBuilder::BNMouseStateBuilder(Builder builder, std::optional<Qt::CursorShape> cursor, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder))
{
    setMouseTracking(true);
    if (cursor)
        setCursor(*cursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void BNMouseStateBuilder::rebuild()
{
    // Deleting the old view also takes it out of the layout.
    if (m_view)
        delete m_view;
    m_view = m_builder ? m_builder(this, m_hovered) : nullptr;
    ++m_builds;
    if (m_view)
        layout()->addWidget(m_view);
}

void BNMouseStateBuilder::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    rebuild();
    QWidget::enterEvent(event);
}

void BNMouseStateBuilder::leaveEvent(QEvent *event)
{
    m_hovered = false;
    rebuild();
    QWidget::leaveEvent(event);
}

void BNMouseStateBuilder::mouseMoveEvent(QMouseEvent *event)
{
    m_hovered = true; // no rebuild while moving inside
    QWidget::mouseMoveEvent(event);
}
