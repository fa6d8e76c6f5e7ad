/*
 * Shows one of several cloud lists beside a pane of entries, all driven by kEntries: a position in
 * that table is the index used for the entry, its body and its CloudArg. Builders are registered
 * per function in a map shared by all bars, and setIndex runs the matching one the first time a
 * list is selected, then keeps the widget. A change of selection or language remakes the pane's
 * entries but leaves the lists already built alone.
 */
#include "views/cloud/subview/cloud_nav_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
#include "views/home/index/home_nav_pane_item.h"
#include "views/scene/scene_style.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One row of the pane as plain constant data; texts and picture names are worked out from it in
// items(), once translations can be looked up.
struct Entry {
    AppFun fun;
    const char *title; // a translation key, or a fixed text
    bool translated;
    const char *picture; // "cloud_<picture>_n.png" and "..._s.png"
};

// The order is the contract: indexes passed to setIndex, entry and body are places in this table,
// and kFirstData has to move along if a label entry is added or removed before the data lists.
constexpr Entry kEntries[] = {
    {AppFun::template_net, "template_template", true, "template"},
    {AppFun::pdf, "PDF", false, "pdf"},
    {AppFun::excel, "Excel", false, "excel"},
    {AppFun::csv, "last_data_import_text_file", true, "csv"},
    {AppFun::my_sql, "My SQL", false, "my_sql"},
    {AppFun::sql_server, "SQL Server", false, "sql_server"},
    {AppFun::postgres_sql, "Postgre SQL", false, "postgre_sql"},
};
// The first cloud-data list; the entries before it are cloud labels.
constexpr int kFirstData = 2;

// A function-local static is made on first use, so builders can be installed without regard to the
// order in which static objects are set up.
QHash<AppFun, CloudNavBar::Body> &bodies()
{
    static QHash<AppFun, CloudNavBar::Body> installed;
    return installed;
}

QLabel *header(const char *key)
{
    auto *label = new QLabel(LocaleTextUtil::text(QLatin1String(key)));
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setContentsMargins(12, 12, 12, 6);
    return label;
}

} // namespace

QWidget *CloudNavPaneItem::build(bool selected, std::function<void()> onPressed) const
{
    // Borrows the home pane's row so that both panes look alike; only the fields set here differ
    // from its defaults.
    HomeNavPaneItem look;
    look.title = title;
    look.icon = icon;
    look.selectedIcon = selectedIcon;
    look.fun = fun;
    return look.build(selected, std::move(onPressed));
}

CloudPaneItemSeparator::CloudPaneItemSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    BNPalette::fill(this, QColor::fromRgba(scene_style::kLine));
}

CloudLeftBorderShape::CloudLeftBorderShape(QWidget *parent) : QWidget(parent)
{
    // Keeps child widgets off the leftmost pixel column, which paintEvent fills; a child lying
    // there would cover the line.
    setContentsMargins(1, 0, 0, 0);
}

void CloudLeftBorderShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(scene_style::kLine));
}

QList<CloudNavPaneItem> CloudNavBar::items()
{
    QList<CloudNavPaneItem> list;
    for (const Entry &entry : kEntries) {
        // Titles are looked up on each call, so a list fetched after a language change has the new
        // texts. Pictures follow one pattern: "excel" gives cloud_excel_n.png and
        // cloud_excel_s.png.
        const QString title = QLatin1String(entry.title);
        const QString picture = QStringLiteral("cloud_") + QLatin1String(entry.picture);
        list << CloudNavPaneItem{entry.translated ? LocaleTextUtil::text(title) : title,
                                 picture + QStringLiteral("_n.png"), picture + QStringLiteral("_s.png"), entry.fun};
    }
    return list;
}

void CloudNavBar::installBody(AppFun fun, Body body)
{
    // A second builder for the same function replaces the first, but a bar that has already built
    // that list keeps the widget it has.
    bodies().insert(fun, std::move(body));
}

CloudArg CloudNavBar::argAt(int index, const QString &keyword, bool isGrid)
{
    const QList<CloudNavPaneItem> list = items();
    // Indexes out of range are clamped: with seven entries, -3 gives the first and 9 gives index
    // 6.
    const CloudNavPaneItem &item = list.at(qBound(0, index, int(list.size()) - 1));
    return CloudArg{item.fun, item.title, keyword, isGrid};
}

CloudNavBar::CloudNavBar(int index, const QString &keyword, bool isGrid, std::function<void(int, AppFun)> onChanged,
                         QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *pane = new QWidget(this);
    pane->setFixedWidth(kPaneWidth);
    entryLayout_ = new QVBoxLayout(pane);
    entryLayout_->setContentsMargins(8, 0, 8, 0);
    entryLayout_->setSpacing(4);
    row->addWidget(pane);
    auto *content = new CloudLeftBorderShape(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(1, 0, 0, 0);
    stack_ = new QStackedWidget(content);
    contentLayout->addWidget(stack_);
    row->addWidget(content, 1);
    // One empty slot per entry lets setIndex address a list by its index and tell from nullptr
    // that it is not built yet.
    for (int i = 0; i < int(std::size(kEntries)); ++i)
        bodies_ << nullptr;
    // -1 matches no entry, so the first setIndex sees a change and builds the pane, even for index
    // 0.
    index_ = -1;
    setIndex(index, keyword, isGrid);
}

void CloudNavBar::setIndex(int index, const QString &keyword, bool isGrid)
{
    index = qBound(0, index, int(std::size(kEntries)) - 1);
    // Remembered for lists built later by a click. A list that already exists is not given the new
    // keyword or mode.
    keyword_ = keyword;
    isGrid_ = isGrid;
    if (!bodies_[index]) {
        const CloudArg arg = argAt(index, keyword, isGrid);
        const Body build = bodies().value(arg.fun);
        // A function without a builder gets a plain widget, which is kept like a real list, so
        // installing a builder afterwards does not fill this bar's blank area.
        bodies_[index] = build ? build(arg) : new QWidget;
        stack_->addWidget(bodies_[index]);
    }
    stack_->setCurrentWidget(bodies_[index]);
    // Choosing the shown list again leaves the pane's widgets as they are.
    if (index != index_) {
        index_ = index;
        buildEntries();
    }
}

void CloudNavBar::buildEntries()
{
    for (QWidget *old : entries_ + decorations_) {
        BNRetire::later(old); // the pressed entry may be the one that got us here
    }
    // The retired widgets may still exist for a while, so both lists are emptied at once to stop
    // entry() from handing them out.
    entries_.clear();
    decorations_.clear();
    // takeAt passes ownership of the layout item to the caller, hence the delete. It frees
    // spacings and stretches as well, but not the widgets, which are retired above.
    while (entryLayout_->count() > 0)
        delete entryLayout_->takeAt(0);
    const QList<CloudNavPaneItem> list = items();
    for (int position = 0; position < list.size(); ++position) {
        // Headings stand before positions 0 and 2, and the separator only before the second:
        // heading, template, PDF, line, heading, Excel and the rest.
        if (position == 0 || position == kFirstData) {
            if (position == kFirstData) {
                decorations_ << new CloudPaneItemSeparator;
                entryLayout_->addSpacing(8);
                entryLayout_->addWidget(decorations_.back());
            }
            decorations_ << header(position == 0 ? "template_cloud_label" : "template_cloud_data");
            entryLayout_->addWidget(decorations_.back());
        }
        QWidget *entry = list[position].build(position == index_, [this, position, fun = list[position].fun] {
            // The list is switched first, so index() and currentBody() already give the new list
            // inside the callback. This call can remake the pane, including the entry being
            // pressed.
            setIndex(position, keyword_, isGrid_);
            if (onChanged_) {
                // The local copy keeps the callable alive while it runs, even if the call destroys
                // the bar that owns onChanged_.
                const auto changed = onChanged_;
                changed(position, fun);
            }
        });
        entries_ << entry;
        entryLayout_->addWidget(entry);
    }
    entryLayout_->addStretch(1);
}

// The entries and their headings are made with their texts.
void CloudNavBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        buildEntries();
}
