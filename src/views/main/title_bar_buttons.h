// The window buttons at the end of the tab strip: more menu, minimise, maximise, restore and close.
#pragma once

#include "design/bn_button.h"

#include <functional>

// One 40 px window button: its picture centred, a tooltip after a short rest, the title bar's hover.
class TitleBarButton : public BNButton {
    Q_OBJECT
public:
    static constexpr int kSide = 40;
    static constexpr int kTooltipWaitMs = 800;
    static constexpr QRgb kHover = 0x0A000000;
    static constexpr QRgb kCloseHover = 0xFF858585;

    TitleBarButton(const QString &iconFile, const QString &tooltipKey, std::function<void()> onTap,
                   QWidget *parent = nullptr, bool closeLook = false);
};

class TitleBarMenuButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit TitleBarMenuButton(QWidget *parent = nullptr);
};

class TitleBarMinimizeButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit TitleBarMinimizeButton(QWidget *parent = nullptr);
};

class TitleBarMaximizeButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit TitleBarMaximizeButton(QWidget *parent = nullptr);
};

class TitleBarRestoreButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit TitleBarRestoreButton(QWidget *parent = nullptr);
};

class TitleBarCloseButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit TitleBarCloseButton(std::function<void()> onClose, QWidget *parent = nullptr);
};
