// The one geometry every print preview dialog shares, in logical pixels.
#pragma once

// Divides a 770 by 560 dialog so that the stacked parts fill its height exactly: 48 + 2 * 25 + 462
// = 560.
struct PreviewFrame {
    static constexpr int contentHeight = 462;
    static constexpr int titleLineHeight = 45;
    static constexpr int pageBarHeight = 36;
    static constexpr int pageBarSpace = 15;
    static constexpr int rightContentHeight = contentHeight - titleLineHeight - pageBarHeight - pageBarSpace;
    static constexpr int rightContentImageHeight = rightContentHeight - 30;
    static constexpr int rightContentImageWidth = 386;

    static constexpr int dialogWidth = 770;
    static constexpr int dialogHeight = 560;
    static constexpr int titleBarHeight = 48;
    static constexpr int inset = 25;
    static constexpr int rightWidth = 416;

    // Changing one of these heights alone stops the build: 462 - 45 - 36 - 15 leaves 366, and 30
    // less is the image's 336.
    static_assert(rightContentHeight == 366 && rightContentImageHeight == 336);
    static_assert(titleBarHeight + 2 * inset + contentHeight == dialogHeight);
};
