#include "vevuzevido/views/widgets/label_dialog_base_widget.h"

#include "design/bn_dialog_card.h"
#include "design/overlay_manager.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/widgets/label_dialog_bottom_bar.h"
#include "vevuzevido/views/widgets/label_dialog_title_bar.h"
#include "vevuzevido/views/widgets/mivora_theme_data.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace label_dialog_detail {

// The white rounded box of the frame.
class DialogBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), LabelDialogBaseWidget::kRadius, LabelDialogBaseWidget::kRadius);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace label_dialog_detail

LabelDialogBaseWidget::LabelDialogBaseWidget(LabelDialogOptions options, QWidget *parent) : QWidget(parent)
{
    box_ = new label_dialog_detail::DialogBox;
    box_->setFixedWidth(options.width);
    if (options.height)
        box_->setFixedHeight(*options.height);
    // The box clips its parts to its rounded corners, so the title bar's corners follow them.
    box_->installEventFilter(this);

    auto *column = new QVBoxLayout(box_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::function<void()> onClose = options.onClose;
    if (!onClose)
        onClose = [this] { OverlayManager::instance().dismissContaining(this); };
    titleBar_ = new LabelDialogTitleBar(options.title, std::move(onClose), box_);
    column->addWidget(titleBar_);
    content_ = options.content;
    if (content_) {
        content_->setParent(box_);
        // With a bounded height the content takes what the bars leave; otherwise its own height.
        column->addWidget(content_, options.height ? 1 : 0);
    } else if (options.height) {
        column->addStretch(1);
    }
    bottomBar_ = new LabelDialogBottomBar({options.confirmText, options.confirmBgColor, options.bottomPadding,
                                           options.showCancelBtn, std::move(options.onConfirm),
                                           std::move(options.onCancel)},
                                          box_);
    column->addWidget(bottomBar_);

    // Controls inside open above the whole window, outside the editor scope: the carrier gives them the
    // theme.
    const MivoraTheme &theme = options.theme ? *options.theme : MivoraTheme::instance();
    auto *carrier = new MivoraThemeData(theme, box_, this);
    auto *outer = new QVBoxLayout(this);
    // Room for the shadow around the box.
    outer->setContentsMargins(kShadowBlur, kShadowBlur - kShadowOffset, kShadowBlur, kShadowBlur + kShadowOffset);
    outer->addWidget(carrier, 0, Qt::AlignCenter);
}

bool LabelDialogBaseWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_ && event->type() == QEvent::Resize)
        BNDialogCard::clipToRoundedCorners(box_, kRadius);
    if (watched == box_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

void LabelDialogBaseWidget::paintEvent(QPaintEvent *)
{
    // Drawn by the frame itself, in the same way as the application kit's dialogs, so that it shows wherever
    // the frame is drawn.
    QPainter painter(this);
    const QRectF box(box_->mapTo(this, QPoint(0, 0)), box_->size());
    BNDialogCard::paintShadow(painter, box, kRadius, QColor::fromRgba(kShadowColor), kShadowBlur, 0,
                              QPointF(0, kShadowOffset));
}
