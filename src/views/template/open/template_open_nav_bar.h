// The title bar of a tab of the open-template dialog: title, refresh, grid or list switch and search.
#pragma once

#include <QWidget>

#include <functional>

class BNClick;
class BNTextController;
class SceneFocusNode;
class SceneNavInput;
class SceneNavSwitch;

class TemplateOpenNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kInputWidth = 280;

    TemplateOpenNavBar(const QString &title, bool isGrid, SceneFocusNode *focusNode, BNTextController *controller,
                       std::function<void()> onRefresh, std::function<void(bool isGrid)> onSwitch,
                       std::function<void(const QString &text)> onSearch, QWidget *parent = nullptr);

    // Shows another grid flag without rebuilding the search input.
    void setGrid(bool isGrid);

    BNClick *refreshButton() const { return refresh_; }
    SceneNavSwitch *navSwitch() const { return switch_; }
    SceneNavInput *input() const { return input_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNClick *refresh_;
    SceneNavSwitch *switch_;
    SceneNavInput *input_;
};
