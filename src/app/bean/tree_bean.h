// The payload of one tree-view node: the item it shows and how deep it sits.
#pragma once

template <typename T>
struct TreeBean {
    T item;
    // 0 at the top; the tree builder adds one per level.
    int depth = 0;
};
