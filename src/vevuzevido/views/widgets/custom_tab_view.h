// The document tabs of the main window: the tab view with the application's fixed strip settings.
#pragma once

#include "vevuzevido/views/widgets/fluent_tab.h"

#include <QWidget>

#include <functional>
#include <vector>

class FluentTabView;
struct FluentTabViewOptions;

struct CustomTabViewOptions {
    int currentIndex = 0;
    std::function<void(int)> onChanged;
    std::vector<FluentTab> tabs;
    std::function<void()> onNewPressed;
    QWidget *footer = nullptr; // the window buttons; taken over
    QColor hoverColor = QColor::fromRgba(FluentTabColors::kSubtleHover);
};

class CustomTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinTabWidth = 80;
    static constexpr int kMaxTabWidth = 240;
    static constexpr int kStripHeight = 40;
    static constexpr int kCloseDelayMs = 400;

    explicit CustomTabView(CustomTabViewOptions options, QWidget *parent = nullptr);

    // The owner's rebuild after its tab list or selection changed.
    void setOptions(CustomTabViewOptions options);
    FluentTabView *tabView() const { return view_; }

    static FluentTabViewOptions fluentOptions(CustomTabViewOptions options);

private:
    FluentTabView *view_;
};
