// The title bar of the fill and PDF panes: a bold title on the left and, on the right, a refresh and a
// reset button that each spin once when tapped.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class RotationAnimationTap;

struct TemplateNavBarArgs {
    QString title;
    bool refresh = false;
    bool reset = false;
    std::function<void()> onRefresh;
    std::function<void()> onReset;
};

class TemplateNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kIconSide = 20;
    static constexpr int kTooltipWaitMs = 800;

    explicit TemplateNavBar(TemplateNavBarArgs args, QWidget *parent = nullptr);

    // Takes new values; the buttons are rebuilt only when their flags changed.
    void apply(TemplateNavBarArgs args);

    QLabel *titleLabel() const { return title_; }
    RotationAnimationTap *refreshButton() const { return refresh_; }
    RotationAnimationTap *resetButton() const { return reset_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RotationAnimationTap *button(const QString &picture, const QString &tooltipKey, std::function<void()> *callback);

    TemplateNavBarArgs args_;
    QLabel *title_;
    RotationAnimationTap *refresh_ = nullptr;
    RotationAnimationTap *reset_ = nullptr;
    bool built_ = false;
};
