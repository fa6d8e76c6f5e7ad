/*
 * Shows one switch and one clickable path, both backed by state outside the dialog. The switch
 * starts from the stored setting; a click flips the local copy, saves it, hands it to PrinterUtil
 * and redraws the square. The path is read from PrinterUtil when the dialog is built for display
 * and again on each click for copying, so the shortened label text does not reach the clipboard.
 */
#include "views/menus/print_debug_dialog.h"

#include "app/utils/app_overlay.h"
#include "app/utils/clipboard_util.h"
#include "app/utils/setting_write.h"
#include "design/bn_dialog_title_bar.h"
#include "design/design_translation.h"
#include "utils/printer_util.h"
#include "views/dialog/dialog_pictures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;
constexpr int kCheckSide = 16;

// A label that reports a left click; the pointer turns into a hand over it.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(std::function<void()> onClick) : onClick_(std::move(onClick)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the label and released outside it does not count as a click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// saveLog_ is read from saveLogSetting_, so the setting must stay declared before it in the class:
// members are initialised in declaration order.
PrintDebugDialog::PrintDebugDialog(const ScreenSettings &settings, QWidget *parent)
    : QWidget(parent), saveLogSetting_(settings.printSaveLog), saveLog_(saveLogSetting_.get())
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(DesignTranslation::tr(QStringLiteral("generic_tip"))));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    body->setSpacing(12);
    auto *logRow = new QHBoxLayout;
    logRow->setSpacing(8);
    logRow->addWidget(new QLabel(DesignTranslation::tr(QStringLiteral("print_save_log"))));
    auto *check = new ClickLabel([this] { toggle(); });
    check->setFixedSize(kCheckSide, kCheckSide);
    check_ = check;
    logRow->addWidget(check_);
    logRow->addStretch(1);
    body->addLayout(logRow);

    auto *path = new ClickLabel([this] { copyPath(); });
    path_ = path;
    path_->setToolTip(DesignTranslation::tr(QStringLiteral("generic_copy")));
    const int textWidth = kWidth - 2 * kPadding;
    // The text gets 300 - 2 * 16 = 268 pixels. A longer path ends in an ellipsis on the label,
    // while copyPath() takes the full string from PrinterUtil.
    path_->setText(path_->fontMetrics().elidedText(PrinterUtil::debugPath, Qt::ElideRight, textWidth));
    path_->setFixedWidth(textWidth);
    body->addWidget(path_);
    column->addLayout(body);
    drawCheck();
}

void PrintDebugDialog::toggle()
{
    saveLog_ = !saveLog_;
    SettingWrite::told(saveLogSetting_.set(saveLog_), "the print log switch");
    PrinterUtil::saveLog = saveLog_;
    drawCheck();
}

void PrintDebugDialog::drawCheck()
{
    check_->setPixmap(DialogPictures::checkSquare(kCheckSide, saveLog_, false));
}

void PrintDebugDialog::copyPath()
{
    if (PrinterUtil::debugPath.isEmpty())
        return;
    copyClipboard(PrinterUtil::debugPath);
    AppOverlay::toastKey(QStringLiteral("success_copy"));
}
