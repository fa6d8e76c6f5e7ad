/*
 * Lays out a warning text above a row with a check box and a confirming button, inside the shared
 * titled frame. The check is a small self-painted widget that reports each change through a
 * callback, and the dialog mirrors that state in noRemind_. Tapping the button turns the flag into
 * the dialog's result and dismisses it through the registry.
 */
#include "views/dialog/cloud_over_num_dialog.h"

#include "design/bn_button.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_pictures.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/titled_dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPadding = 20;
constexpr int kTipIcon = 20;
constexpr int kCheckSide = 14;

// The check with its caption; a click inverts it, the pointer over an unchecked box tints its frame.
class NoRemindCheck : public QWidget {
public:
    // onChanged is called without a test for emptiness, so it must hold a callable.
    NoRemindCheck(const QString &caption, std::function<void(bool)> onChanged)
        : caption_(caption), onChanged_(std::move(onChanged))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override
    {
        // Box, a gap of 6, the caption and 2 spare pixels: a caption 80 wide gives 14 + 6 + 80 + 2
        // = 102. The gap must match the text offset in paintEvent().
        return {kCheckSide + 6 + fontMetrics().horizontalAdvance(caption_) + 2, 24};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int top = (height() - kCheckSide) / 2;
        painter.drawPixmap(0, top, DialogPictures::checkSquare(kCheckSide, checked_, underMouse()));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(rect().adjusted(kCheckSide + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt keeps sending mouse events to the widget where the button went down, so a release can
        // arrive from outside; dragging off the check before letting go leaves it unchanged.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        checked_ = !checked_;
        update();
        onChanged_(checked_);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString caption_;
    std::function<void(bool)> onChanged_;
    bool checked_ = false;
};

} // namespace

CloudOverNumDialog::CloudOverNumDialog(QWidget *parent) : QWidget(parent)
{
    const auto frame = makeTitledDialogFrame(this, {kWidth, kHeight}, DesignTranslation::tr(DesignTranslation::kTip),
                                             QMargins(kPadding, kPadding, kPadding, kPadding));
    titleBar_ = frame.titleBar;
    QVBoxLayout *column = frame.body;
    auto *message = new QHBoxLayout;
    message->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(DialogPictures::cloudOverTip(kTipIcon));
    icon->setFixedSize(kTipIcon, kTipIcon);
    message->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(DesignTranslation::tr(QStringLiteral("hint_cloud_oversize_template")));
    text->setWordWrap(true);
    message->addWidget(text, 1);
    column->addLayout(message);
    // Absorbs the height left over by the message, which keeps the actions at the bottom edge.
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    // Both checked_ and noRemind_ start as false, so the mirror is right before the first click
    // without an initial call.
    check_ = new NoRemindCheck(DesignTranslation::tr(QStringLiteral("dialog_no_remind")),
                                [this](bool checked) { noRemind_ = checked; });
    actions->addWidget(check_);
    actions->addStretch(1);
    BNButtonOptions known;
    known.text = DesignTranslation::tr(QStringLiteral("generic_i_known"));
    known.fillColor = QColor::fromRgba(0xFF3370FF);
    known.textStyle = BNTextStyle{Qt::white, 14, 400, {}};
    known.cornerRadius = 4;
    known.height = 32;
    known.padding = QMargins(20, 0, 20, 0);
    // The flag is read at the tap, not when the options are filled in. An unchecked box yields an
    // invalid QVariant rather than false, so a caller has to treat "no value" as "keep reminding".
    known.onTap = [this] { DialogKind(DialogTag::cloudOverNum).dismiss(noRemind_ ? QVariant(true) : QVariant()); };
    known_ = new BNButton(known);
    actions->addWidget(known_);
    column->addLayout(actions);
}
