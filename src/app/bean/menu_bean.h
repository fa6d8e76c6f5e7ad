// One entry of a pick list or menu: icon asset name (may be empty), the text shown and the value it stands for.
#pragma once

#include <QString>

struct MenuBean {
    QString icon;
    QString title;
    QString value;

    bool operator==(const MenuBean &) const = default;
};
