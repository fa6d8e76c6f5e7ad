// Bottom bar of the editor's dialog frame: an optional cancel button and the confirm button, at the end.
#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class LabelButton;

struct LabelDialogBottomBarOptions {
    std::optional<QString> confirmText;  // none: the editor text "general_confirm"
    std::optional<QColor> confirmBgColor; // none: the accent colour
    QMargins padding;
    bool showCancelBtn = true;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};

class LabelDialogBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = 0xFF3370FF;

    explicit LabelDialogBottomBar(LabelDialogBottomBarOptions options, QWidget *parent = nullptr);

    LabelButton *cancelButton() const { return cancel_; }
    LabelButton *confirmButton() const { return confirm_; }

private:
    LabelButton *cancel_ = nullptr;
    LabelButton *confirm_;
};
