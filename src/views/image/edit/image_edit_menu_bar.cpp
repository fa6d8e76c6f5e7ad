#include "views/image/edit/image_edit_menu_bar.h"

#include "design/bn_button.h"
#include "design/design_translation.h"
#include "views/image/edit/editor_crop_layer_painter.h"

#include <QHBoxLayout>

BNButton *ImageEditMenuBar::iconButton(const char *asset, std::function<void()> onTap, QSize iconSize, QSize size)
{
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.icon = QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(asset));
    options.iconSize = iconSize;
    options.width = size.width();
    options.height = size.height();
    options.cornerRadius = 4;
    return new BNButton(options);
}

BNButton *ImageEditMenuBar::finishButton(std::function<void()> onTap)
{
    BNButtonOptions finish;
    finish.onTap = std::move(onTap);
    finish.text = DesignTranslation::tr(QStringLiteral("generic_finish"));
    finish.textStyle = BNTextStyle{Qt::white, 14, 500, std::nullopt};
    finish.fillColor = QColor::fromRgba(CropLayerStyle::kAccentBlue);
    finish.cornerRadius = 4;
    finish.height = 32;
    finish.minSize = QSize(80, 32);
    finish.padding = QMargins(16, 0, 16, 0);
    return new BNButton(finish);
}

QHBoxLayout *ImageEditMenuBar::toolRow(QWidget *bar)
{
    bar->setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    return row;
}

ImageEditMenuBar::TurnButtons ImageEditMenuBar::addTurnButtons(QHBoxLayout *row, std::function<void()> onReset,
                                                               std::function<void()> onRotateRight,
                                                               std::function<void()> onRotateLeft)
{
    const TurnButtons turns{iconButton("rotate_reset.png", std::move(onReset)),
                            iconButton("rotate_90_n.png", std::move(onRotateRight)),
                            iconButton("rotate_-90_n.png", std::move(onRotateLeft))};
    row->addWidget(turns.reset);
    row->addWidget(turns.right);
    row->addWidget(turns.left);
    return turns;
}

ImageEditMenuBar::ImageEditMenuBar(Actions actions, QWidget *parent)
    : QWidget(parent)
{
    QHBoxLayout *row = toolRow(this);
    turns_ = addTurnButtons(row, std::move(actions.onReset), std::move(actions.onRotateRight),
                            std::move(actions.onRotateLeft));
    row->addStretch(1);
    finish_ = finishButton(std::move(actions.onFinish));
    row->addWidget(finish_);
}
