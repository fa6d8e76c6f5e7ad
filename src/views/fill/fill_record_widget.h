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

    explicit FillRecordWidget(FillLogic *controller, QWidget *parent = nullptr);

    QScrollArea *strip() const { return strip_; }
    QWidget *stripArea() const { return area_; }
    QList<QWidget *> tiles() const { return tiles_; }

private:
    void scrollTo(int offset);

    QPointer<FillLogic> logic_;
    QWidget *area_ = nullptr;
    QScrollArea *strip_ = nullptr;
    QList<QWidget *> tiles_;
    QVariantAnimation *scroll_ = nullptr;
};
