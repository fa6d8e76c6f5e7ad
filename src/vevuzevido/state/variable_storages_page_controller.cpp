#include "vevuzevido/state/variable_storages_page_controller.h"

#include <cmath>

void VariableStoragesPageController::jumpToPage(double page)
{
    if (page == page_)
        return;
    page_ = page;
    notifyListeners();
}

void VariableStoragesPageController::detach()
{
    if (attachedViews_ > 0)
        --attachedViews_;
}

std::optional<int> VariableStoragesPageController::pageIndex() const
{
    if (attachedViews_ != 1)
        return std::nullopt;
    return int(std::lround(page_));
}
