#include "views/cloud/subview/cloud_nav_bar.h"

#include "app/utils/locale_text_util.h"
#include "views/home/index/home_nav_pane_item.h"
#include "views/scene/scene_style.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct Entry {
    AppFun fun;
    const char *title; // a translation key, or a fixed text
    bool translated;
    const char *picture; // "cloud_<picture>_n.png" and "..._s.png"
};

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
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor::fromRgba(scene_style::kLine));
    setPalette(look);
}

CloudLeftBorderShape::CloudLeftBorderShape(QWidget *parent) : QWidget(parent)
{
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
        const QString title = QLatin1String(entry.title);
        const QString picture = QStringLiteral("cloud_") + QLatin1String(entry.picture);
        list << CloudNavPaneItem{entry.translated ? LocaleTextUtil::text(title) : title,
                                 picture + QStringLiteral("_n.png"), picture + QStringLiteral("_s.png"), entry.fun};
    }
    return list;
}

void CloudNavBar::installBody(AppFun fun, Body body)
{
    bodies().insert(fun, std::move(body));
}

CloudArg CloudNavBar::argAt(int index, const QString &keyword, bool isGrid)
{
    const QList<CloudNavPaneItem> list = items();
    const CloudNavPaneItem &item = list.at(qBound(0, index, int(list.size()) - 1));
    return CloudArg{item.fun, item.title, keyword, isGrid};
}

CloudNavBar::CloudNavBar(int index, const QString &keyword, bool isGrid, std::function<void(int, AppFun)> onChanged,
                         QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *pane = new QWidget(this);
    pane->setFixedWidth(kPaneWidth);
    m_entryLayout = new QVBoxLayout(pane);
    m_entryLayout->setContentsMargins(8, 0, 8, 0);
    m_entryLayout->setSpacing(4);
    row->addWidget(pane);
    auto *content = new CloudLeftBorderShape(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(1, 0, 0, 0);
    m_stack = new QStackedWidget(content);
    contentLayout->addWidget(m_stack);
    row->addWidget(content, 1);
    for (int i = 0; i < int(std::size(kEntries)); ++i)
        m_bodies << nullptr;
    m_index = -1;
    setIndex(index, keyword, isGrid);
}

void CloudNavBar::setIndex(int index, const QString &keyword, bool isGrid)
{
    index = qBound(0, index, int(std::size(kEntries)) - 1);
    m_keyword = keyword;
    m_isGrid = isGrid;
    if (!m_bodies[index]) {
        const CloudArg arg = argAt(index, keyword, isGrid);
        const Body build = bodies().value(arg.fun);
        m_bodies[index] = build ? build(arg) : new QWidget;
        m_stack->addWidget(m_bodies[index]);
    }
    m_stack->setCurrentWidget(m_bodies[index]);
    if (index != m_index) {
        m_index = index;
        buildEntries();
    }
}

void CloudNavBar::buildEntries()
{
    for (QWidget *old : m_entries + m_decorations) {
        old->hide();
        old->deleteLater(); // the pressed entry may be the one that got us here
    }
    m_entries.clear();
    m_decorations.clear();
    while (m_entryLayout->count() > 0)
        delete m_entryLayout->takeAt(0);
    const QList<CloudNavPaneItem> list = items();
    for (int position = 0; position < list.size(); ++position) {
        if (position == 0 || position == kFirstData) {
            if (position == kFirstData) {
                m_decorations << new CloudPaneItemSeparator;
                m_entryLayout->addSpacing(8);
                m_entryLayout->addWidget(m_decorations.back());
            }
            m_decorations << header(position == 0 ? "template_cloud_label" : "template_cloud_data");
            m_entryLayout->addWidget(m_decorations.back());
        }
        QWidget *entry = list[position].build(position == m_index, [this, position, fun = list[position].fun] {
            setIndex(position, m_keyword, m_isGrid);
            if (m_onChanged) {
                const auto changed = m_onChanged;
                changed(position, fun);
            }
        });
        m_entries << entry;
        m_entryLayout->addWidget(entry);
    }
    m_entryLayout->addStretch(1);
}

// The entries and their headings are made with their texts.
void CloudNavBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        buildEntries();
}
