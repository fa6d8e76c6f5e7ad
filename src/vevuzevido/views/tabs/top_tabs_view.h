// The editor's top bar: the file menu, document and edit commands, label commands, the selection's
// geometry boxes, and the variables and data-source buttons.
#pragma once

#include "vevuzevido/views/tabs/top_tabs_geometry.h"
#include "vevuzevido/views/widgets/label_component.h"

#include <QMap>

class CustomFlyoutTargetBuilder;
class EditNumberBox;
class LabelButton;
class ScrollTabBar;
class TopTabFileButton;
namespace tab_bar_kit {
class ButtonSlot;
}

class TopTabsView : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kHeight = 75;
    static constexpr int kIconSize = 24;
    static constexpr int kTextSize = 13;
    static constexpr int kButtonMargin = 14;
    static constexpr int kGroupMargin = 17;
    static constexpr int kDividerHeight = 36;
    static constexpr int kBoxWidth = 120;
    static constexpr int kBoxHeight = 30;
    static constexpr int kEndGap = 20;

    static QSize size(int width) { return {width, kHeight}; }

    explicit TopTabsView(QWidget *parent = nullptr, bool isLinkDataSource = false);

    // Marks the data-source button as selected.
    void setLinkDataSource(bool linked);

    // Buttons by their text key ("tbar_new", "tbar_undo", ...).
    LabelButton *button(const QString &key) const;
    EditNumberBox *box(TopTabsGeometry::Box box) const { return boxes_.value(box); }
    TopTabFileButton *fileButton() const { return file_; }

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool rebuild() const override { return true; }
    void retranslate() override;
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeStrip(MivoraController &controller);
    QWidget *geometryBoxes();
    void setButtons(MivoraController &controller);
    void setBoxes(MivoraController &controller);
    // Whether the buttons must drop their captions so that every command shows without scrolling.
    bool needsCompact() const;

    bool isLinkDataSource_;
    ScrollTabBar *strip_ = nullptr;
    TopTabFileButton *file_ = nullptr;
    QMap<QString, tab_bar_kit::ButtonSlot *> slots_;
    QMap<TopTabsGeometry::Box, EditNumberBox *> boxes_;
    CustomFlyoutTargetBuilder *dataSource_ = nullptr;
    // Buttons show their icons alone (their tooltips name them) while the captions would not fit.
    bool compact_ = false;
    // How much wider the strip is with captions than without.
    int captionsWidth_ = 0;
};
