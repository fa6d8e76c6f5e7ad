/*
 * Lists five entries that behave in two ways. Language, update and about close the menu, wait for
 * that and then continue without it, which is why their handlers are static. Download and unit
 * keep the menu open and place a card beside it through openPanel(). The card belongs to the
 * overlay, and panel_ remembers the current one so that it can be replaced by the next panel or
 * removed along with the menu. The overlay and the bus are held by reference and must outlive the
 * menu.
 */
#include "views/menus/title_bar_more_dialog.h"

#include "app/utils/app_update.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/app_download_code_dialog.h"
#include "views/menus/app_unit_dialog.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/menu_pictures.h"
#include "views/menus/menu_support.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

QFuture<void> closeMenu()
{
    return menu_support::closeFirst(&dismissTitleBarMoreDialog);
}

} // namespace

TitleBarMoreDialog::TitleBarMoreDialog(OverlayManager &overlay, EventBus &bus, QWidget *parent)
    : QWidget(parent), overlay_(overlay), bus_(bus)
{
    struct Row {
        QString title;
        std::function<void()> tap;
        bool submenu;
    };
    // The order matters beyond the display: showUnitPanel() finds its anchor as row 1, so an entry
    // inserted before the unit row would move that panel.
    const QList<Row> entries{
        {DesignTranslation::tr("hint_app_download"), [this] { showDownloadPanel(); }, true},
        {DesignTranslation::tr("mine_change_unit"), [this] { showUnitPanel(); }, true},
        {LocaleTextUtil::text(QStringLiteral("mine_change_language")), [] { onSystem(); }, false},
        {LocaleTextUtil::text(QStringLiteral("mine_version_update")), [] { onUpdate(); }, false},
        {DesignTranslation::tr("mine_about"), [] { onAbout(); }, false}};
    // The language's width, or wider where a title would not fit it.
    QStringList titles;
    for (const Row &entry : entries)
        titles << entry.title;
    // The arrow is passed in for measuring, so the common width leaves room for it beside the
    // titles even though only the two submenu rows show one.
    const int inner = menu_support::rowsWidth(menu_support::widthByLanguage() - 2 * kPadding, titles, kRowPadding,
                                              MenuPictures::arrowRight(kArrowSide));
    QVBoxLayout *column = menu_support::menuColumn(this, inner + 2 * kPadding, kPadding);
    for (const Row &entry : entries) {
        auto *row = menu_support::menuRow(entry.title, inner, kRowPadding, entry.tap, std::nullopt,
                                          entry.submenu ? MenuPictures::arrowRight(kArrowSide) : QPixmap());
        rows_ << row;
        column->addWidget(row);
    }
}

// The open panel sits on the overlay and is not a child of this widget, so it would stay on screen
// if it were not closed here.
TitleBarMoreDialog::~TitleBarMoreDialog()
{
    closePanel();
}

QFuture<void> TitleBarMoreDialog::onSystem()
{
    return closeMenu().then(qApp, [] { showLanguageDialog(); });
}

QFuture<AppUpdate::Result> TitleBarMoreDialog::onUpdate()
{
    // The check returns a future itself; unwrap() flattens it so that the last step receives the
    // result and not another future.
    return closeMenu()
        .then(qApp, [] { return AppUpdate::check(false, false); })
        .unwrap()
        .then(qApp, [](AppUpdate::Result check) {
            // A shown dialog or "latest version" message, or a failure already reported, needs nothing more;
            // only an answer naming no version is told here.
            if (check == AppUpdate::Result::nothingShown) {
                BNMessageAlertOptions options;
                options.hideNegative = true;
                options.title = DesignTranslation::tr("generic_tip");
                BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_app_latest").arg(DesignTranslation::tr("app_name")),
                                                       DesignTranslation::tr("generic_i_known"), options);
            }
            return check;
        });
}

QFuture<void> TitleBarMoreDialog::onAbout()
{
    return closeMenu().then(qApp, [] { showMineAboutDialog(); });
}

void TitleBarMoreDialog::showDownloadPanel()
{
    // The anchor is the whole menu, so the card lines up with the menu's top left corner, while
    // the unit panel lines up with its own row.
    openPanel(new AppDownloadCodeDialog, this, Qt::AlignTop | Qt::AlignLeft, true);
}

void TitleBarMoreDialog::showUnitPanel()
{
    openPanel(new AppUnitDialog(bus_), rows_.value(1), Qt::AlignTop | Qt::AlignRight, false);
}

void TitleBarMoreDialog::openPanel(QWidget *view, QWidget *target, Qt::Alignment alignment, bool leftOfMenu)
{
    closePanel();
    BNDialogHelper::showAttach(overlay_, alignment, view, target);
    // Right after showAttach() the new card is expected to be the overlay's top view; it is kept
    // for closing even when the placing below is skipped.
    QWidget *card = overlay_.topView();
    panel_ = card;
    if (!card || !target)
        return;
    // The overlay places pop-ups below or above their anchor; these panels stand beside it instead.
    QWidget *frame = card->parentWidget();
    // The target's corner is taken to window coordinates and from there into the frame's, the
    // system in which card->move() works. This relies on both being in the same window.
    const QPoint anchor = frame->mapFrom(frame->window(), target->mapTo(target->window(), QPoint(0, 0)));
    const QSize size = card->size();
    // With an anchor at x = 500, a card 200 wide goes to 300 on the left; beside a target 150 wide
    // it goes to 650 on the right.
    const int x = leftOfMenu ? anchor.x() - size.width() : anchor.x() + target->width();
    // The card is kept inside the frame: in a frame 800 wide, the 650 above becomes 800 - 200 =
    // 600. The inner max() keeps the upper limit from dropping below 0 when the card is larger
    // than the frame, which std::clamp does not allow.
    card->move(std::clamp(x, 0, std::max(0, frame->width() - size.width())),
               std::clamp(anchor.y(), 0, std::max(0, frame->height() - size.height())));
}

void TitleBarMoreDialog::closePanel()
{
    // panel_ is a QPointer, so it turns null by itself if the card was destroyed in the meantime,
    // and a second call does nothing.
    if (panel_)
        overlay_.dismissContaining(panel_);
    panel_ = nullptr;
}
