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
    bool isGrid() const { return isGrid_; }
    BNClick *gridSegment() const { return grid_; }
    BNClick *listSegment() const { return list_; }
    // The picture name a segment shows now ("nav_sort_grid_s.png").
    static QString pictureName(bool gridSegment, bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();

    bool isGrid_;
    std::function<void(bool)> onSwitch_;
    BNClick *grid_;
    BNClick *list_;
};
