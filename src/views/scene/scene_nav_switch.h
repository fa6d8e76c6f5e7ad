// The two-segment grid or list switch of the list bars.
#pragma once

#include <QWidget>

#include <functional>

class BNClick;

class SceneNavSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 68;
    static constexpr int kHeight = 32;
    static constexpr int kIcon = 18;

    // A tap on either segment reports its value, also on the segment already selected.
    SceneNavSwitch(bool isGrid, std::function<void(bool isGrid)> onSwitch, QWidget *parent = nullptr);

    // Shows the other segment selected; the segments are made again, the switch stays.
    void setGrid(bool isGrid);
    bool isGrid() const { return m_isGrid; }
    BNClick *gridSegment() const { return m_grid; }
    BNClick *listSegment() const { return m_list; }
    // The picture name a segment shows now ("nav_sort_grid_s.png").
    static QString pictureName(bool gridSegment, bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();

    bool m_isGrid;
    std::function<void(bool)> m_onSwitch;
    BNClick *m_grid;
    BNClick *m_list;
};
