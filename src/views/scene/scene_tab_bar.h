// The scrollable text tab bar of the gallery's top-level classifications.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;

// The selected tab, owned by the page so that the selection outlives the bar's rebuilds.
class SceneTabController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int index() const { return m_index; }
    void setIndex(int index)
    {
        if (index == m_index)
            return;
        m_index = index;
        emit indexChanged(index);
    }

signals:
    void indexChanged(int index);

private:
    int m_index = 0;
};

class SceneTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kIndicator = 2;

    SceneTabBar(QStringList titles, SceneTabController *tabController, QWidget *parent = nullptr);

    int count() const { return int(m_tabs.size()); }
    QLabel *tab(int index) const { return m_tabs.value(index); }
    // Selects a tab as a tap on it does.
    void tap(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySelection();

    QStringList m_titles;
    QPointer<SceneTabController> m_controller;
    QScrollArea *m_scroll;
    QList<QLabel *> m_tabs;
};
