/*
 * Shows a centred picture and text, with caller-supplied values replacing the defaults one by one.
 */
#include "views/scene/scene_empty_page.h"

#include "views/scene/scene_style.h"

#include "app/utils/app_images.h"
#include "design/bn_empty_page.h"

#include <QVBoxLayout>

QString SceneEmptyPage::picturePath(bool isSearch)
{
    return mipmap(isSearch ? QStringLiteral("empty/empty_search.png") : QStringLiteral("empty/empty_data.png"));
}

SceneEmptyPage::SceneEmptyPage(SceneEmptyPageArgs args, QWidget *parent)
    : QWidget(parent), picture_(picturePath(args.isSearch))
{
    // A given text wins even when it is empty; only an absent one falls back to the translation.
    const QString text = args.text ? *args.text : scene_style::text(QStringLiteral("empty_classification"));
    // Each side falls back separately, so a width of 80 alone gives 80 x kDefaultImageSide.
    const QSize size(args.imageWidth.value_or(BNEmptyPage::kDefaultImageSide),
                     args.imageHeight.value_or(BNEmptyPage::kDefaultImageSide));
    auto *layout = new QVBoxLayout(this);
    page_ = new BNEmptyPage(picture_, text, {}, size);
    layout->addStretch(1);
    layout->addWidget(page_, 0, Qt::AlignCenter);
    layout->addStretch(1);
}
