// What a cloud list shows without rows: the list pages' empty view with the list's own text.
#pragma once

#include "views/scene/scene_empty_page.h"

class CloudEmptyPage : public SceneEmptyPage {
public:
    CloudEmptyPage(const QString &text, bool isSearch, QWidget *parent = nullptr)
        : SceneEmptyPage(SceneEmptyPageArgs{text, isSearch, std::nullopt, std::nullopt}, parent)
    {
    }
};
