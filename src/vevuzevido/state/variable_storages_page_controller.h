// The paging position of the data-row bar; the editor controller keeps it so the page survives rebuilds of the bar.
#pragma once

#include "canvas/change_notifier.h"

#include <optional>

class VariableStoragesPageController : public ChangeNotifier {
public:
    // The position in pages (one page per viewport width); fractional while scrolling.
    double page() const { return page_; }
    // Moves to the position and notifies when it changed.
    void jumpToPage(double page);

    // Views that scroll with this position attach while they are shown.
    void attach() { ++attachedViews_; }
    void detach();
    int attachedViews() const { return attachedViews_; }

    // The page rounded to a whole number while exactly one view scrolls with it, else none.
    std::optional<int> pageIndex() const;

private:
    double page_ = 0;
    int attachedViews_ = 0;
};
