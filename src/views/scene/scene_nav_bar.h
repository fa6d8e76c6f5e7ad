// The bar over a home-pane list: search input, optional clear, refresh, grid or list switch and the
// customer-service button.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class BNClick;
class BNTextController;
class RotationAnimationTap;
class SceneFocusNode;
class SceneNavInput;
class SceneNavSwitch;
class QVBoxLayout;

struct SceneNavBarArgs {
    bool isGrid = true;
    SceneFocusNode *textFocusNode = nullptr;
    BNTextController *textController = nullptr;
    bool showClear = false;
    std::function<void()> onClear;
    std::function<void()> onRefresh;
    std::function<void(bool isGrid)> onSwitch;
    std::function<void(const QString &text)> onSearch;
};

class SceneNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;
    static constexpr int kIcon = 20;
    static constexpr int kBox = 32;

    explicit SceneNavBar(SceneNavBarArgs args, QWidget *parent = nullptr);

    // A list page's bar wired to the page's search controller: its grid flag, the field's text and focus,
    // the switch and the search. The page adds its refresh (and its clear).
    template <class Search>
    static SceneNavBarArgs searchArgs(Search *search)
    {
        SceneNavBarArgs args;
        args.isGrid = search->isGrid;
        args.textFocusNode = &search->textFocusNode;
        args.textController = &search->textController;
        const QPointer<Search> live = search;
        args.onSwitch = [live](bool grid) {
            if (live)
                live->onSwitch(grid);
        };
        args.onSearch = [live](const QString &text) {
            if (live)
                live->onSearch(text);
        };
        return args;
    }
    // The frame of a list page: the page painted white, one column without margins or spacing, and the bar
    // on top. Answers the column, for the page's content below the bar.
    static QVBoxLayout *listPage(QWidget *page, SceneNavBar *bar);

    // One icon button of the bar: the picture "nav/<name>" in a 32 x 32 box with a tooltip.
    static BNClick *menu(const QString &pictureName, std::function<void()> onTap, const QString &tooltipKey);

    // Shows another grid flag without rebuilding the search input, which would lose the typing focus.
    void setGrid(bool isGrid);

    SceneNavInput *input() const { return input_; }
    BNClick *clearButton() const { return clear_; }
    RotationAnimationTap *refreshButton() const { return refresh_; }
    SceneNavSwitch *navSwitch() const { return switch_; }
    BNClick *customerServiceButton() const { return service_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SceneNavBarArgs args_;
    SceneNavInput *input_;
    BNClick *clear_ = nullptr;
    RotationAnimationTap *refresh_;
    SceneNavSwitch *switch_;
    BNClick *service_;
};
