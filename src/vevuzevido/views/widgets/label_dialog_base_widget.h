// The editor's dialog frame: title bar with a close button, the content, and a cancel/confirm bar.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class LabelDialogBottomBar;
class LabelDialogTitleBar;
class MivoraTheme;

struct LabelDialogOptions {
    const MivoraTheme *theme = nullptr; // none: the editor's constant theme
    QString title;
    QWidget *content = nullptr; // taken over by the frame
    int width = 440;
    std::optional<int> height; // none: as high as the content needs
    QMargins bottomPadding;
    std::optional<QString> confirmText;
    std::optional<QColor> confirmBgColor;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    // none: the close button closes the dialog holding the frame without a result
    std::function<void()> onClose;
    bool showCancelBtn = true;
};

class LabelDialogBaseWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 4;
    static constexpr int kShadowBlur = 15;
    static constexpr int kShadowOffset = 5;
    static constexpr QRgb kShadowColor = 0x4D000000;

    explicit LabelDialogBaseWidget(LabelDialogOptions options, QWidget *parent = nullptr);

    // The white box that holds the three parts.
    QWidget *box() const { return box_; }
    LabelDialogTitleBar *titleBar() const { return titleBar_; }
    QWidget *content() const { return content_; }
    LabelDialogBottomBar *bottomBar() const { return bottomBar_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *box_;
    LabelDialogTitleBar *titleBar_;
    QPointer<QWidget> content_;
    LabelDialogBottomBar *bottomBar_;
};
