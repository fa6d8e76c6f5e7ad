#include "views/device/set/device_set_button.h"

#include "design/bn_button.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

namespace {
constexpr int kButtonHeight = 32;
} // namespace

DeviceSetButton::DeviceSetButton(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.fillColor = QColor(Qt::white);
    options.cornerRadius = 4;
    options.height = kButtonHeight;
    options.text = title;
    BNTextStyle style;
    style.size = 12;
    style.color = QColor::fromRgba(kBlue);
    options.textStyle = style;
    options.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
    button_ = new BNButton(options, this);
    setFixedHeight(kHeight);
    setMinimumWidth(240);
}

void DeviceSetButton::resizeEvent(QResizeEvent *)
{
    // An empty share, then the button over two shares, as the pick boxes above it.
    button_->setGeometry(DeviceSetPpdPickCell::boxGeometry(size(), kButtonHeight));
}
