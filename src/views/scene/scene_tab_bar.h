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

    int index() const { return index_; }
    void setIndex(int index)
    {
        if (index == index_)
            return;
        index_ = index;
        emit indexChanged(index);
    }

signals:
    void indexChanged(int index);

private:
    int index_ = 0;
};

class SceneTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kIndicator = 2;

    SceneTabBar(QStringList titles, SceneTabController *tabController, QWidget *parent = nullptr);

    int count() const { return int(tabs_.size()); }
    QLabel *tab(int index) const { return tabs_.value(index); }
    // Selects a tab as a tap on it does.
    void tap(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySelection();

    QStringList titles_;
    QPointer<SceneTabController> controller_;
    QScrollArea *scroll_;
    QList<QLabel *> tabs_;
};
