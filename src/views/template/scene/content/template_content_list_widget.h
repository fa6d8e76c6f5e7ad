// The templates of the selection dialog's chosen classification: an empty view, or a four-column grid or a
// list with the page bar under it.
#pragma once

#include "views/template/subview/template_list_body.h"

#include <optional>

class TemplateContentUtil;
struct TemplateCellArgs;

// The util is the caller's and must outlive the view; the caller rebuilds the view when the util changes.
class TemplateContentListWidget : public TemplateListBody {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kGap = 15;
    // The cover is square; the title and size take this much below it.
    static constexpr double kSceneTextHeight = 60;
    static constexpr double kOwnTextHeight = 80;
    static constexpr int kTopWithBanner = 10;

    explicit TemplateContentListWidget(TemplateContentUtil *pageUtil, QWidget *parent = nullptr);

    // The width of a grid tile in the dialog's right pane.
    static double tileWidth();
    // Width over height of a grid tile for a scene classification, or for the user's own templates.
    static double tileRatio(bool scene);

    // Brings the view up to the util's state.
    void rebuild();

private:
    TemplateCellArgs cellArgs(int row) const;

    TemplateContentUtil *util_;
    std::optional<bool> sceneGrid_;
};
