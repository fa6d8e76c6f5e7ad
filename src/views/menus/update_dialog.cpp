/*
 * Lays out the update notice as a fixed-width column over a painted header picture: the new
 * version, the running one, a scrolling box of notes and the action bar. The box takes the height
 * its text needs up to a limit, so short notes give a smaller dialog. The buttons do not close the
 * dialog by themselves; their handlers decide that, which lets a forced update stay open after the
 * link has been opened.
 */
#include "views/menus/update_dialog.h"

#include "app/app_version.h"
#include "design/bn_dialog_action_bar.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/menu_pictures.h"
#include "views/menus/menu_support.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSidePadding = 32;
constexpr int kTopPadding = 38;
constexpr int kBottomPadding = 25;
constexpr int kBackgroundHeight = 150;
constexpr int kTitleSize = 18;
constexpr int kVersionSize = 12;
constexpr int kNotesSize = 14;

QLabel *text(const QString &content, int pixelSize, int weight = QFont::Normal, QColor color = QColor(0x11, 0x11, 0x11))
{
    QLabel *label = menu_support::textLabel(content, pixelSize, color, weight);
    label->setWordWrap(true);
    return label;
}

} // namespace

UpdateDialog::UpdateDialog(const QString &version, const QString &notes, const QString &link, bool forced,
                           QWidget *parent)
    : QWidget(parent), link_(link), forced_(forced)
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, kTopPadding, kSidePadding, kBottomPadding);
    column->setSpacing(0);
    title_ = text(DesignTranslation::tr("dialog_new_version_found") + QStringLiteral(" V") + version, kTitleSize, QFont::DemiBold);
    column->addWidget(title_);
    column->addSpacing(10);
    column->addWidget(text(DesignTranslation::tr("mine_current_version") + QStringLiteral(" V") + QString::fromLatin1(AppVersion::text),
                           kVersionSize, QFont::Normal, QColor(0x66, 0x66, 0x66)));
    column->addSpacing(60);

    auto *notesText = text(notes, kNotesSize);
    // Plain text is set explicitly because a QLabel otherwise guesses the format, and notes that
    // look like markup would be rendered as rich text.
    notesText->setTextFormat(Qt::PlainText);
    notesText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notesBox_ = new QScrollArea;
    notesBox_->setWidget(notesText);
    notesBox_->setWidgetResizable(true);
    notesBox_->setFrameShape(QFrame::NoFrame);
    notesBox_->setMaximumHeight(kNotesMaxHeight);
    notesBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is permanently shown so that the width left for the text is the same for short and
    // long notes, which the height calculation below relies on.
    notesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notesBox_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                            "QScrollBar:vertical { width: %1px; background: transparent; }"
                                            "QScrollBar::handle:vertical { background: #C9CDD4; border-radius: %1px;"
                                            " min-height: 20px; }"
                                            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                                 .arg(kScrollBarThickness));
    // The wrapped text has 440 - 2 * 32 - 2 = 374 pixels. Notes needing 120 pixels at that width
    // get a box of 120; notes needing 900 get 200 and scroll.
    const int textWidth = kWidth - 2 * kSidePadding - kScrollBarThickness;
    notesBox_->setFixedHeight(std::min(kNotesMaxHeight, notesText->heightForWidth(textWidth)));
    column->addWidget(notesBox_);
    column->addSpacing(24);

    BNDialogActionBar::Options options;
    options.positiveText = DesignTranslation::tr("dialog_version_update_now");
    options.negativeText = DesignTranslation::tr("dialog_version_update_late");
    // A forced update loses the "later" button, and with it the handler that closes the dialog
    // without a download.
    options.hideNegative = forced;
    options.dismissAfterClick = false;
    options.onPositive = [this](QWidget *) { onDownload(); };
    options.onNegative = [](QWidget *) { dismissUpdateDialog(); };
    actions_ = new BNDialogActionBar(options);
    column->addWidget(actions_);
}

// The link is used before the dialog is dismissed, and no member is touched after that call.
void UpdateDialog::onDownload()
{
    menu_support::openWebAddress(link_);
    if (!forced_)
        dismissUpdateDialog();
}

void UpdateDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // White goes down first and the picture covers the top 150 pixels of it; the labels are child
    // widgets and so appear above both.
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, MenuPictures::appUpdateBackground({width(), kBackgroundHeight}));
}
