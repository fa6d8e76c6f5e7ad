/*
 * Fills the dialog registry with factories, so code that opens a page needs the registry and not
 * the concrete dialog class. No page is built here: each one comes into being when its factory is
 * called.
 */
#include "views/menus/app_menus.h"

#include "views/dialog/dialog_pages.h"
#include "views/menus/cloud_doc_more_dialog.h"
#include "views/menus/host_picker.h"
#include "views/menus/print_debug_dialog.h"
#include "views/menus/print_mode_dialog.h"
#include "views/menus/template_more_dialog.h"
#include "views/menus/title_bar_more_dialog.h"
#include "views/menus/update_dialog.h"
#include "views/screen_context.h"

void AppMenus::install(const ScreenContext &context)
{
    DialogPages &pages = dialogPages();
    // Overlay and bus are held by reference, so both must outlive the registered factories; the
    // settings further down are copied into theirs.
    pages.titleBarMore = [&overlay = context.overlay, &bus = context.services.bus] {
        return new TitleBarMoreDialog(overlay, bus);
    };
    pages.update = [](const QString &version, const QString &notes, const QString &link, bool forced) {
        return new UpdateDialog(version, notes, link, forced);
    };
    pages.printMode = [] { return new PrintModeDialog; };
    pages.printDebug = [settings = context.settings] { return new PrintDebugDialog(settings); };
    pages.host = [settings = context.settings] { return HostPicker::show(settings); };
    pages.templateMore = [&bus = context.services.bus](const TemplateBean &templateBean, bool fromOpen, bool showCopy,
                                                       bool showDownload, bool showOpenFilePath, bool) {
        return new TemplateMoreDialog(templateBean, {fromOpen, showCopy, showDownload, showOpenFilePath}, bus);
    };
    // The flags are plain bools filled by position, in another order than the parameters: open and
    // rename come before copy and download.
    pages.cloudDocMore = [&bus = context.services.bus](const DocBean &doc, FileDocType type, bool, bool copy,
                                                       bool download, bool open, bool rename) {
        return new CloudDocMoreDialog(doc, type, {open, rename, copy, download}, bus);
    };
}
