// What the material manager shows: the add tile and the user's materials, and which of them are chosen.
#pragma once

#include "app/bean/icon_bean.h"

#include <QList>
#include <QStringList>

#include <algorithm>

struct MaterialManagerState {
    // The member that stands for "add a material" in the manager and in the picker's mine group.
    static constexpr const char *addTileId = "-101";

    // The add tile first, then the user's materials.
    QList<IconBean> materials;
    QStringList selectedIds;

    static bool isAddTile(const IconBean &member) { return member.id == QLatin1String(addTileId); }
    // The user's materials, without the add tile.
    int materialCount() const
    {
        return int(std::count_if(materials.cbegin(), materials.cend(),
                                 [](const IconBean &member) { return !isAddTile(member); }));
    }
    bool isSelected(const IconBean &member) const { return selectedIds.contains(member.id); }
    bool allSelected() const { return !selectedIds.isEmpty() && selectedIds.size() == materialCount(); }
};
