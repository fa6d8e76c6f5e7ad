// The measures of the template selection dialog that its right pane lays its grid out by.
#pragma once

struct TemplateSceneFrame {
    static constexpr int width = 900;
    static constexpr int height = 600;
    static constexpr int treeWidth = 180;
    // The pane of the templates right of the tree.
    static constexpr int rightWidth = 720;
};
