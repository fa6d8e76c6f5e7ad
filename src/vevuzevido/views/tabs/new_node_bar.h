// The new-element bar: one button per kind of element, each arming the node the next canvas press
// creates; shapes, materials and symbols ask which one in a flyout first.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"
#include "ostrel/lv_enums.h"
#include "vevuzevido/views/widgets/label_component.h"

#include <QFuture>
#include <QVariant>

class CustomFlyoutTargetBuilder;
class LabelButton;
class ScrollTabBar;

class NewNodeBar : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kWidth = 76;
    static constexpr int kButtonMinHeight = 54;
    static constexpr int kButtonGap = 6;
    static constexpr int kEndGap = 12;
    static constexpr int kIconSize = 24;
    static constexpr int kShapeMenuMinWidth = 145;
    static constexpr QSize kShapeItemSize{128, 40};
    static constexpr int kShapeMenuDrop = 10;
    static constexpr int kPickerDrop = 8;

    explicit NewNodeBar(QWidget *parent = nullptr);

    // The bar's width for these captions: kWidth, or wider where a caption (a long compound, or words that
    // would wrap) would not fit a button of kWidth on one line.
    static int widthFor(const QStringList &captions);
    // The width for the editor's captions in the language in force, and the width the bar was built with.
    static int currentWidth();
    int barWidth() const { return barWidth_; }

    // The shape menu's rows: line, rectangle, round and triangle, each arming its node.
    static FluentMenuRows shapeItems(MivoraController &controller);

    // The buttons in bar order, and the one that arms a code (the shape button for path).
    const QList<LabelButton *> &buttons() const { return buttons_; }
    LabelButton *button(NodeCode code) const;
    // The flyout anchors of the shape, material and symbol buttons.
    CustomFlyoutTargetBuilder *flyoutTarget(NodeCode code) const;
    // What the open flyouts give when they close (the shape menu gives nothing; it arms by its rows).
    QFuture<QVariant> lastFlyout() const { return lastFlyout_; }

    QSize sizeHint() const override { return {barWidth_, 0}; }

signals:
    // The captions were made again in another language, and with them the bar's width.
    void captionsChanged();

protected:
    void retranslate() override;
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onShapePressed();
    // The material or symbol picker, opened on the group of the last choice of its own kind.
    void onPickerPressed(NodeCode code);

    int barWidth_ = kWidth;
    ScrollTabBar *strip_ = nullptr;
    QList<LabelButton *> buttons_;
    QList<NodeCode> codes_;
    QMap<NodeCode, CustomFlyoutTargetBuilder *> targets_;
    QFuture<QVariant> lastFlyout_;
};
