// The file-menu button at the left of the top bar: new, open, save, save as, recent templates, print,
// label settings, options and exit.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"
#include "vevuzevido/views/widgets/label_component.h"

#include <QFuture>
#include <QVariant>

class CustomFlyoutTargetBuilder;
class LabelButton;

class TopTabFileButton : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 205;
    static constexpr int kIconSize = 24;
    static constexpr int kSubIconSize = 16;

    explicit TopTabFileButton(QWidget *parent = nullptr);

    // The menu for the given recent titles; context is what print is anchored to.
    static FluentMenuRows items(MivoraController &controller, const QStringList &recent, QWidget *context);

    LabelButton *button() const { return button_; }
    CustomFlyoutTargetBuilder *flyoutTarget() const { return target_; }
    // Asks the host for the recent titles, then opens the menu.
    void open();
    // Completes once the menu that `open` showed has closed.
    QFuture<QVariant> lastMenu() const { return lastMenu_; }

protected:
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;

private:
    CustomFlyoutTargetBuilder *target_ = nullptr;
    LabelButton *button_ = nullptr;
    QFuture<QVariant> lastMenu_;
};
