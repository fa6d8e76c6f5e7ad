// The strip of the labels printed from the fill pane: a header with the count, open/close and clear, and
// the horizontal row of their pictures, a tap on one recalling its values.
#pragma once

#include "app/bean/app_fun.h"

#include <QPointer>
#include <QWidget>

class FillLogic;
class QScrollArea;
class QVariantAnimation;

class FillRecordWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTile = 72;
    static constexpr int kGap = 12;
    static constexpr int kStripHeight = 84;
    static constexpr int kOpenMs = 100;

    explicit FillRecordWidget(AppFun tag, QWidget *parent = nullptr);

    QScrollArea *strip() const { return m_strip; }
    QWidget *stripArea() const { return m_area; }
    QList<QWidget *> tiles() const { return m_tiles; }

private:
    void scrollTo(int offset);

    QPointer<FillLogic> m_logic;
    QWidget *m_area = nullptr;
    QScrollArea *m_strip = nullptr;
    QList<QWidget *> m_tiles;
    QVariantAnimation *m_scroll = nullptr;
};
