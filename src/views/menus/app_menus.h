// Installs the pages of the application's menus and panels into the dialog registry.
#pragma once

struct ScreenContext;

class AppMenus {
public:
    // The title-bar more menu, the update dialog, the print mode menu, the print debug dialog, the host
    // picker and the template and cloud-document menus.
    static void install(const ScreenContext &context);
};
