#include "views/home/feedback/record/feedback_record_net_images.h"

#include "design/bn_network_image.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/feedback/record/feedback_record_util.h"
#include "views/image/preview/image_preview_bean.h"

#include <QHBoxLayout>
#include <QPushButton>

FeedbackRecordNetImages::FeedbackRecordNetImages(const QStringList &addresses, QWidget *parent)
    : QWidget(parent), addresses_(addresses)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < addresses.size(); ++i) {
        auto *cell = new QPushButton;
        cell->setObjectName(QStringLiteral("netImage%1").arg(i));
        cell->setFixedSize(kSide, kSide);
        cell->setFlat(true);
        cell->setCursor(Qt::PointingHandCursor);
        cell->setStyleSheet(QStringLiteral("QPushButton { background: #F2F3F5; border-radius: 4px; }"));
        auto *fill = new QHBoxLayout(cell);
        fill->setContentsMargins(0, 0, 0, 0);
        BNNetworkImageOptions options;
        options.width = kSide;
        options.height = kSide;
        auto *image = new BNNetworkImage(addresses[i], options);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        fill->addWidget(image);
        connect(cell, &QPushButton::clicked, this, [this, i] { onSee(i); });
        row->addWidget(cell);
    }
    row->addStretch(1);
}

void FeedbackRecordNetImages::onSee(int index)
{
    showImagePreviewDialog(QVariant::fromValue(FeedbackRecordUtil::webPreview(addresses_, index)));
}
