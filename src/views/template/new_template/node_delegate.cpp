/*
 * Fills a tab's material and symbol pickers and keeps them in step across the open tabs. Groups
 * come from the shared catalogues, the server's list of the signed-in user's materials and the
 * cache of recently used entries; a load builds a whole list and then swaps it in. The builders
 * turn these lists into titles and tiles, and a choice comes back as a position to look up in
 * them. A choice, or a closed material manager, then rewrites one group, found by its id, in each
 * delegate from openDelegates. Loads finish later on the application object's thread and test
 * lifetime_ before touching the delegate.
 */
#include "views/template/new_template/node_delegate.h"

#include "app/net/net_client.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/catalogues.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/user_util.h"
#include "design/bn_network_image.h"
#include "fluent_controls/flyout_overlay.h"
#include "views/main/main_logic.h"
#include "views/template/new_template/material_manager/material_manager_dialog.h"
#include "views/template/new_template/material_manager/material_manager_state.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"

#include <QCoreApplication>
#include <QLabel>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A recently used group, named in the language of the moment it is made.
IconBean usedGroup(const char *groupId, const QList<IconBean> &members)
{
    return IconBean(members, QString::fromLatin1(groupId), {}, LocaleTextUtil::text(QStringLiteral("generic_used")));
}

// One title per group, in the same order: the children builders and the selection handlers find a
// group by its position alone.
QList<LabelMaterialGroup> groupTitles(const QList<IconBean> &groups)
{
    QList<LabelMaterialGroup> titles;
    titles.reserve(groups.size());
    for (const IconBean &group : groups) {
        LabelMaterialGroup entry;
        // The name is copied into the builder, which may run after the group list has been
        // replaced.
        entry.title = [name = group.name](QWidget *parent) -> QWidget * { return new QLabel(name, parent); };
        titles.append(entry);
    }
    return titles;
}

MvViewBuilder networkPicture(const QString &address)
{
    return [address](QWidget *parent) -> QWidget * {
        BNNetworkImageOptions options;
        options.alignment = Qt::AlignCenter;
        return new BNNetworkImage(address, options, parent);
    };
}

LabelMaterialGroupChild pictureTile(const QString &address, NodeImageType type)
{
    LabelMaterialGroupChild tile;
    tile.preview = networkPicture(address);
    tile.content = address;
    tile.nodeImageType = type;
    return tile;
}

// The member the picker's indexes point at, or null when they point beside the groups.
const IconBean *memberAt(const QList<IconBean> &groups, int groupIndex, int childIndex)
{
    if (groupIndex < 0 || groupIndex >= groups.size())
        return nullptr;
    // The result points into the caller's list, so it is good only until that list changes; the
    // selection handlers finish with it before recordUsed rewrites the groups.
    const QList<IconBean> &members = groups.at(groupIndex).icons;
    return childIndex >= 0 && childIndex < members.size() ? &members.at(childIndex) : nullptr;
}

// The load is passed as a callable so that no request starts when the catalogue is already there.
QFuture<void> catalogueLoaded(bool loaded, const std::function<QFuture<void>()> &load)
{
    return loaded ? QtFuture::makeReadyFuture() : load();
}

} // namespace

NodeDelegate::NodeDelegate(NewTemplateState &state) : state(state)
{
    // Runs while the tab's state is still being constructed: services is ready, but
    // state.nodeDelegate is not yet set, so the loads must work through this and not through that
    // pointer.
    loadData();
}

QFuture<void> NodeDelegate::loadData()
{
    QList<QFuture<void>> loads{loadIcons(), loadSymbols()};
    // The finished futures are not opened here, so a load that fails does not fail the joined
    // future; it only leaves its own groups as they were.
    return QtFuture::whenAll(loads.begin(), loads.end()).then([](const QList<QFuture<void>> &) {});
}

QFuture<void> NodeDelegate::loadIcons()
{
    // The weak pointer expires with the delegate, which lets the last step notice that the tab
    // closed while the request was running.
    const std::weak_ptr<int> alive = lifetime_;
    Catalogues &catalogues = state.services.catalogues;
    return catalogueLoaded(catalogues.loaded.icons, [&catalogues] { return catalogues.loadIcons(); })
        .then(QCoreApplication::instance(),
              [] {
                  // No list at all means signed out and gives no mine group. This differs from a
                  // list without materials, which still gives a group holding the add tile.
                  if (!UserUtil::isLogin())
                      return QtFuture::makeReadyFuture(std::optional<QList<IconBean>>());
                  NetClient::Options options;
                  options.queryParameters.addQueryItem(QStringLiteral("type"), QStringLiteral("USER_MATERIAL"));
                  return netClient()
                      .get<Json>(QLatin1String(artifactsListPath), {}, options)
                      .then([](const std::optional<Json> &data) {
                          // The list starts with the add tile, so a failed or empty answer still
                          // leaves the user a way to add a material. imageAddToMaterial counts on
                          // this place when it inserts at index 1.
                          QList<IconBean> mine{IconBean()};
                          mine.first().id = QLatin1String(MaterialManagerState::addTileId);
                          if (data && data->is_array()) {
                              for (const Json &artifact : *data)
                                  mine.append(IconBean::fromArtifactsJson(artifact));
                          }
                          return std::optional<QList<IconBean>>(mine);
                      });
              })
        .unwrap()
        .then(QCoreApplication::instance(), [this, alive, &catalogues](const std::optional<QList<IconBean>> &mine) {
            if (alive.expired())
                return;
            // Works on a copy, so the shared catalogue never gains this tab's groups and a reload
            // does not stack them twice. Each prepend goes in front of the last: catalogue groups
            // A and B end as used, mine, A, B, or stay A, B when signed out with nothing used.
            QList<IconBean> groups = catalogues.template_icons.get();
            if (mine)
                groups.prepend(IconBean(*mine, QLatin1String(mineGroupId), {},
                                        LocaleTextUtil::text(QStringLiteral("generic_mine"))));
            const QList<IconBean> used = CacheUtil::getUsedMaterialIcons();
            if (!used.isEmpty())
                groups.prepend(usedGroup(usedMaterialGroupId, used));
            materialGroups = groups;
        });
}

QFuture<void> NodeDelegate::loadSymbols()
{
    const std::weak_ptr<int> alive = lifetime_;
    Catalogues &catalogues = state.services.catalogues;
    return catalogueLoaded(catalogues.loaded.symbols, [&catalogues] { return catalogues.loadSymbols(); })
        .then(QCoreApplication::instance(), [this, alive, &catalogues] {
            if (alive.expired())
                return;
            // Same scheme as loadIcons, without a group of the user's own, so no sign-in test or
            // request is needed.
            QList<IconBean> groups = catalogues.template_symbols.get();
            const QList<IconBean> used = CacheUtil::getUsedTemplateSymbols();
            if (!used.isEmpty())
                groups.prepend(usedGroup(usedSymbolGroupId, used));
            symbolGroups = groups;
        });
}

QList<std::shared_ptr<NodeDelegate>> NodeDelegate::openDelegates(const std::shared_ptr<NodeDelegate> &self)
{
    // The list shares ownership, so the delegates in it live at least as long as the caller's
    // loop. Pages of another kind fail the cast and are skipped.
    QList<std::shared_ptr<NodeDelegate>> delegates;
    for (TemplateTabPage *page : MainLogic::getAllTemplates()) {
        auto *tab = qobject_cast<NewTemplatePage *>(page);
        if (tab && tab->state().nodeDelegate)
            delegates.append(tab->state().nodeDelegate);
    }
    // A tab the main window does not host still keeps its own pickers in step.
    if (self && !delegates.contains(self))
        delegates.prepend(self);
    return delegates;
}

// The pointer leads into the list itself so that callers can edit the group in place; adding or
// removing groups makes it invalid.
IconBean *NodeDelegate::findGroup(QList<IconBean> &groups, const QString &groupId)
{
    for (IconBean &group : groups) {
        if (group.groupId == groupId)
            return &group;
    }
    return nullptr;
}

void NodeDelegate::setGroupMembers(QList<IconBean> &groups, const char *groupId, const QList<IconBean> &members,
                                   bool addWhenMissing)
{
    // An existing group keeps its place and name, and only its members are replaced. A missing one
    // is made by usedGroup, which gives it the recently used title, so addWhenMissing suits only
    // the used groups; the mine group passes false.
    if (IconBean *group = findGroup(groups, QLatin1String(groupId)))
        group->icons = members;
    else if (addWhenMissing)
        groups.prepend(usedGroup(groupId, members));
}

QFuture<QList<LabelMaterialGroup>> NodeDelegate::builderMaterialGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(groupTitles(materialGroups));
}

QFuture<QList<LabelMaterialGroup>> NodeDelegate::builderSymbolGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(groupTitles(symbolGroups));
}

QFuture<QList<LabelMaterialGroupChild>> NodeDelegate::builderMaterialChildren(MivoraController &,
                                                                              const LabelMaterialGroup &,
                                                                              int groupIndex)
{
    QList<LabelMaterialGroupChild> tiles;
    // A position outside the groups yields no tiles rather than an error.
    if (groupIndex < 0 || groupIndex >= materialGroups.size())
        return QtFuture::makeReadyFuture(tiles);
    // Copied because the add tile's tap handler keeps the members and opens the manager with them
    // as they were when the tiles were built.
    const QList<IconBean> members = materialGroups.at(groupIndex).icons;
    const std::weak_ptr<int> alive = lifetime_;
    for (const IconBean &member : members) {
        if (MaterialManagerState::isAddTile(member)) {
            LabelMaterialGroupChild add;
            add.preview = [](QWidget *parent) -> QWidget * {
                auto *picture = new QLabel(parent);
                picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/ic_material_img_add.png")));
                picture->setAlignment(Qt::AlignCenter);
                return picture;
            };
            add.content = member.icon;
            add.nodeImageType = NodeImageType::networkSvg;
            add.onTap = [this, alive, members](QWidget *context) {
                // The picker's flyout is closed before the dialog opens. The tap can come after
                // the tab has gone, hence the lifetime test before the member call.
                if (FlyoutOverlay *flyout = FlyoutOverlay::of(context))
                    flyout->close();
                if (!alive.expired())
                    (void)showMaterialManagerDialog(members);
            };
            tiles.append(add);
            continue;
        }
        // Looks for the extension anywhere in the address and in either case, so that "a.SVG?x=1"
        // still counts as SVG although it does not end in the extension.
        const bool svg = member.icon.toLower().contains(QStringLiteral(".svg"));
        tiles.append(pictureTile(member.icon, svg ? NodeImageType::networkSvg : NodeImageType::network));
    }
    return QtFuture::makeReadyFuture(tiles);
}

QFuture<QList<LabelMaterialGroupChild>> NodeDelegate::builderSymbolChildren(MivoraController &,
                                                                            const LabelMaterialGroup &,
                                                                            int groupIndex)
{
    QList<LabelMaterialGroupChild> tiles;
    if (groupIndex >= 0 && groupIndex < symbolGroups.size()) {
        for (const IconBean &member : symbolGroups.at(groupIndex).icons)
            tiles.append(pictureTile(member.icon, NodeImageType::networkSvg));
    }
    return QtFuture::makeReadyFuture(tiles);
}

void NodeDelegate::recordUsed(bool material)
{
    // The used list is read once and given to each open tab, so their used groups end up with the
    // same members in the same order.
    const QList<IconBean> used = material ? CacheUtil::getUsedMaterialIcons() : CacheUtil::getUsedTemplateSymbols();
    for (const std::shared_ptr<NodeDelegate> &delegate : openDelegates(state.nodeDelegate)) {
        if (material)
            delegate->setGroupMembers(delegate->materialGroups, usedMaterialGroupId, used, true);
        else
            delegate->setGroupMembers(delegate->symbolGroups, usedSymbolGroupId, used, true);
    }
}

void NodeDelegate::didSelectedMaterial(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int groupIndex,
                                       int childIndex)
{
    if (const IconBean *chosen = memberAt(materialGroups, groupIndex, childIndex)) {
        // The choice is stored before recordUsed, which reads the list back from the cache.
        SettingWrite::logged(CacheUtil::setUsedMaterialIcon(*chosen), "the recently used material");
        recordUsed(true);
    }
}

void NodeDelegate::didSelectedSymbol(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int groupIndex,
                                     int childIndex)
{
    if (const IconBean *chosen = memberAt(symbolGroups, groupIndex, childIndex)) {
        SettingWrite::logged(CacheUtil::setUsedTemplateSymbol(*chosen), "the recently used symbol");
        recordUsed(false);
    }
}

QFuture<void> NodeDelegate::showMaterialManagerDialog(const QList<IconBean> &members)
{
    // The answer goes to the tabs open when the dialog closes, even when this one was closed meanwhile.
    std::weak_ptr<NodeDelegate> self = state.nodeDelegate;
    // Only a weak pointer goes into the continuation, so an open dialog does not keep a closed
    // tab's delegate alive.
    return MaterialManagerDialog::show(state.services.locator, members).then(
        QCoreApplication::instance(), [self](const std::optional<QList<IconBean>> &closed) {
            // A dialog that closes without a list leaves the groups as they are.
            if (!closed)
                return;
            // A tab whose groups were loaded while signed out has no mine group and is passed
            // over.
            for (const std::shared_ptr<NodeDelegate> &open : openDelegates(self.lock()))
                open->setGroupMembers(open->materialGroups, mineGroupId, *closed, false);
        });
}
