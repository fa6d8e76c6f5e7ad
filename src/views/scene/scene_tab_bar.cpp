#include "views/scene/scene_tab_bar.h"

#include "views/scene/scene_style.h"

#include "design/bn_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTabPadding = 16;

} // namespace

SceneTabBar::SceneTabBar(QStringList titles, SceneTabController *tabController, QWidget *parent)
    : QWidget(parent), m_titles(std::move(titles)), m_controller(tabController)
{
    setFixedHeight(kHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString &title : m_titles) {
        auto *tab = new QLabel(title, strip);
        tab->setContentsMargins(kTabPadding, 0, kTabPadding, 0);
        tab->setCursor(Qt::PointingHandCursor);
        tab->installEventFilter(this);
        row->addWidget(tab);
        m_tabs << tab;
    }
    row->addStretch(1);
    m_scroll->setWidget(strip);
    outer->addWidget(m_scroll);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    if (m_controller)
        connect(m_controller, &SceneTabController::indexChanged, this, &SceneTabBar::applySelection);
    applySelection();
}

void SceneTabBar::tap(int index)
{
    if (m_controller && index >= 0 && index < count())
        m_controller->setIndex(index);
}

bool SceneTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int index = int(m_tabs.indexOf(static_cast<QLabel *>(watched)));
        if (index >= 0) {
            tap(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SceneTabBar::applySelection()
{
    const int selected = m_controller ? m_controller->index() : 0;
    for (int i = 0; i < count(); ++i) {
        const bool on = i == selected;
        const BNTextStyle style{QColor::fromRgba(on ? scene_style::kBlue : scene_style::kTextGrey), 14, on ? 700 : 400,
                                std::nullopt};
        m_tabs[i]->setFont(style.font());
        QPalette palette = m_tabs[i]->palette();
        palette.setColor(QPalette::WindowText, style.color);
        m_tabs[i]->setPalette(palette);
    }
    if (QLabel *current = tab(selected))
        m_scroll->ensureWidgetVisible(current, kTabPadding, 0);
    update();
}

void SceneTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(scene_style::kLine));
    const int selected = m_controller ? m_controller->index() : 0;
    if (QLabel *current = tab(selected)) {
        // The indicator sits under the selected title, following the strip's scroll position.
        const QPoint at = current->mapTo(this, QPoint(kTabPadding, 0));
        const int width = current->width() - 2 * kTabPadding;
        painter.fillRect(QRect(at.x(), height() - 1 - kIndicator, width, kIndicator), QColor::fromRgba(scene_style::kBlue));
    }
}
