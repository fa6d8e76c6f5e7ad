/*
 * Runs a fixed-size dialog with a side menu of three entries beside a stack of two tabs. The first
 * two entries go through changePage(), which replaces the menu buttons and makes a tab on its
 * first showing; the third runs onAdd(), which picks a file, reads it on a worker and then
 * registers and opens it. The frame, button and replacement helpers are static and take their
 * widgets as arguments, so they depend on no state of this page.
 */
#include "views/template/open/template_open_page.h"

#include "app/utils/app_services.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
#include "views/template/open/template_open_local_page.h"

#include "app/bean/template_bean.h"
#include "app/bean/template_file.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/string_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/share_util.h"
#include "async/handed_back.h"
#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/app_images.h"
#include "views/main/main_logic.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QRgb kMenuGround = 0xFFF7F8FA;
constexpr QRgb kSelectedFill = 0xFFE8EEFC;
constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kText = 0xFF333333;
constexpr int kEntryHeight = 40;
constexpr int kIcon = 18;

// The builder sits in a function-local static, made on the first call, so it can be set before a
// dialog exists. It is returned by reference because setNetPageBuilder() assigns through it.
std::function<QWidget *()> &netPageBuilder()
{
    static std::function<QWidget *()> builder;
    return builder;
}

struct MenuEntry {
    // A key for LocaleTextUtil, looked up each time buildMenu() runs, not the text on show.
    const char *titleKey;
    const char *picture; // "<picture>_s.png" while selected, "<picture>_n.png" otherwise
};
// The order matters: positions 0 and 1 are also the indexes into tabs_, and position 2 is the file
// entry. Moving a row changes which action its title stands for.
constexpr MenuEntry kEntries[] = {{"template_recently_used", "home_menu_recently"},
                                  {"template_net", "home_menu_cloud"},
                                  {"template_local", "home_menu_local"}};

// The light grey ground of the side menu.
class MenuColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor::fromRgba(kMenuGround)); }
};

} // namespace

TemplateOpenPage::TemplateOpenPage(EventBus &bus, QWidget *parent) : QWidget(parent), bus_(bus)
{
    // The stack comes first because buildFrame() puts it into the dialog's layout, and menu_ must
    // be set before buildMenu(), which works on that widget's layout.
    pages_ = new QStackedWidget;
    menu_ = buildFrame(this, pages_);
    buildMenu();
    changePage(0);
}

void TemplateOpenPage::installPage(const AppServices &services)
{
    // The factory captures the bus by reference, so the bus must outlive it. Each call makes a new
    // page.
    dialogPages().templateOpen = [&bus = services.bus] { return new TemplateOpenPage(bus); };
}

void TemplateOpenPage::setNetPageBuilder(std::function<QWidget *()> builder)
{
    netPageBuilder() = std::move(builder);
}

QWidget *TemplateOpenPage::tab(int index) const
{
    // Guards the two-element array: the file entry's index 2 has no page and gives nullptr, like
    // an index out of range.
    return index == 0 || index == 1 ? tabs_[index] : nullptr;
}

BNButton *TemplateOpenPage::menuEntry(int index) const
{
    // QList::value() gives nullptr for an index out of range instead of asserting as operator[]
    // may.
    return entries_.value(index);
}

QWidget *TemplateOpenPage::buildFrame(QWidget *dialog, QStackedWidget *pages)
{
    dialog->setFixedSize(kWidth, kHeight);
    BNPalette::fill(dialog, Qt::white);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("generic_open"))));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *menu = new MenuColumn;
    menu->setFixedWidth(kMenuWidth);
    auto *menuColumn = new QVBoxLayout(menu);
    menuColumn->setContentsMargins(10, 15, 10, 10);
    menuColumn->setSpacing(4);
    row->addWidget(menu);
    // With a stretch of 1 the pages take what the fixed menu leaves: 890 - 180 = 710 pixels.
    row->addWidget(pages, 1);
    column->addLayout(row, 1);
    return menu;
}

BNButton *TemplateOpenPage::menuButton(const QString &text, const QString &picture, bool selected, std::function<void()> onTap)
{
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.height = kEntryHeight;
    options.cornerRadius = 6;
    options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    options.padding = QMargins(12, 0, 12, 0);
    options.spacing = 8;
    options.fillColor = selected ? QColor::fromRgba(kSelectedFill) : QColor(Qt::transparent);
    options.text = text;
    options.textStyle = BNTextStyle{QColor::fromRgba(selected ? kBlue : kText), 14, selected ? 700 : 400, std::nullopt};
    options.iconSize = QSize(kIcon, kIcon);
    options.icon = AppImages::pixmap(picture, kIcon);
    return new BNButton(std::move(options));
}

void TemplateOpenPage::replaceMenuEntries(QWidget *menu, QList<BNButton *> &shown, QList<BNButton *> entries)
{
    // The cast is unchecked and relies on the menu coming from buildFrame(), which gives it a
    // QVBoxLayout.
    auto *menuColumn = static_cast<QVBoxLayout *>(menu->layout());
    for (BNButton *old : std::as_const(shown)) {
        menuColumn->removeWidget(old);
        BNRetire::later(old);
    }
    shown = std::move(entries);
    // Inserting from index 0 keeps the new entries above the stretch. With three entries the first
    // call ends at a count of 3 and adds the stretch; a later call starts with only the stretch
    // left, ends at 4, and so adds no second one.
    for (int i = 0; i < shown.size(); ++i)
        menuColumn->insertWidget(i, shown[i]);
    // The stretch that keeps the entries at the top comes with the first ones.
    if (menuColumn->count() == shown.size())
        menuColumn->addStretch(1);
}

void TemplateOpenPage::buildMenu()
{
    QList<BNButton *> entries;
    for (int i = 0; i < 3; ++i) {
        // The file entry never shows as selected: it opens the file dialog and leaves the tab as it was.
        const bool selected = i == index_ && i < 2;
        entries << menuButton(LocaleTextUtil::text(QLatin1String(kEntries[i].titleKey)),
                              QLatin1String(kEntries[i].picture) + (selected ? QStringLiteral("_s.png") : QStringLiteral("_n.png")),
                              selected, i < 2 ? std::function<void()>([this, i] { changePage(i); }) : [this] { onAdd(); });
    }
    replaceMenuEntries(menu_, entries_, std::move(entries));
}

void TemplateOpenPage::changePage(int index)
{
    // The file entry's index 2 is refused too, as it has no tab; index_ and the shown page stay as
    // they were.
    if (index < 0 || index > 1)
        return;
    // Set before buildMenu(), which compares it with each entry to choose the selected one.
    index_ = index;
    buildMenu();
    // A tab starts, and loads its first page, when it is first shown; then it keeps its state.
    if (!tabs_[index]) {
        // If no builder is set when the cloud tab is first shown, a blank widget takes its place
        // and stays for this dialog's life, since a non-null tab is not built again.
        if (index == 0)
            tabs_[index] = new TemplateOpenLocalPage(bus_);
        else
            tabs_[index] = netPageBuilder() ? netPageBuilder()() : new QWidget;
        // The stack becomes the parent of the page here, so tabs_ holds plain pointers that need
        // no deletion.
        pages_->addWidget(tabs_[index]);
    }
    pages_->setCurrentWidget(tabs_[index]);
}

std::optional<TemplateBean> TemplateOpenPage::createTemplate(const QString &path)
{
    const std::optional<CacheHelper::FileContent> content = CacheHelper::readFile(path);
    // get_if gives null when the file was read as something other than text, so a failed read and
    // non-text content both end in nullopt below.
    const QString *text = content ? std::get_if<QString>(&*content) : nullptr;
    if (!text)
        return std::nullopt;
    return ShareUtil::createTemplate(path, *text);
}

void TemplateOpenPage::onAdd()
{
    const std::optional<PickedFile> file = PickUtil::pickTqz();
    // A cancelled pick and a pick without a path both end here, before the loading overlay is
    // asked for.
    if (!file || file->path.isEmpty())
        return;
    // Both lambdas below copy the path, because they can run after onAdd() has returned and `file`
    // is gone.
    const QString path = file->path;
    // A label of large pictures takes seconds to read: a worker reads it behind the loading overlay while
    // the window answers; registering it and its tab are left to the UI thread.
    AppOverlay::behindLoading(runHandedBack([path] { return TemplateFile::read(path); }))
        .then(this, [path](TemplateFile::ReadResult read) {
            // Two failures meet here: the file could not be read, or it was read but
            // createTemplate() gave no bean. This flag tells them apart, so that the log and the
            // toast take the reader's fault in the first case and the listing message in the
            // second.
            const bool wasRead = read.bean.has_value();
            const QString reason = wasRead ? QStringLiteral("it could not be listed among the local templates") : read.error;
            std::optional<TemplateBean> bean = wasRead ? ShareUtil::createTemplate(path, std::move(*read.bean)) : std::nullopt;
            if (!bean) {
                // The picker refused other kinds of file already: this one is damaged. The dialog stays open
                // and gives the reader's reason.
                qWarning("template file %s cannot be opened: %s", qUtf8Printable(path), qUtf8Printable(reason));
                AppOverlay::toast(ShareUtil::unopenableMessage(
                    path, wasRead ? QStringLiteral("hint_template_file_not_listed") : TemplateFile::faultKey(read.fault)));
                return;
            }
            // The bean is a local of this lambda, so opening it needs nothing from the dialog
            // being dismissed.
            dismissTemplateOpenDialog();
            MainLogic::openTemplate(*bean);
        });
}
