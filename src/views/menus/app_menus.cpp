#include "views/menus/app_menus.h"

#include "views/dialog/dialog_pages.h"
#include "views/menus/cloud_doc_more_dialog.h"
#include "views/menus/host_picker.h"
#include "views/menus/print_debug_dialog.h"
#include "views/menus/print_mode_dialog.h"
#include "views/menus/template_more_dialog.h"
#include "views/menus/title_bar_more_dialog.h"
#include "views/menus/update_dialog.h"

void AppMenus::install()
{
    DialogPages &pages = dialogPages();
    pages.titleBarMore = [] { return new TitleBarMoreDialog; };
    pages.update = [](const QString &version, const QString &notes, const QString &link, bool forced) {
        return new UpdateDialog(version, notes, link, forced);
    };
    pages.printMode = [] { return new PrintModeDialog; };
    pages.printDebug = [] { return new PrintDebugDialog; };
    pages.host = [] { return HostPicker::show(); };
    pages.templateMore = [](const TemplateBean &templateBean, bool fromOpen, bool showCopy, bool showDownload,
                            bool showOpenFilePath, bool) {
        return new TemplateMoreDialog(templateBean, {fromOpen, showCopy, showDownload, showOpenFilePath});
    };
    pages.cloudDocMore = [](const DocBean &doc, FileDocType type, bool, bool copy, bool download, bool open,
                            bool rename) { return new CloudDocMoreDialog(doc, type, {open, rename, copy, download}); };
}
