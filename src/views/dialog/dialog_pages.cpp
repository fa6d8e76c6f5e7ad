/*
 * Holds the application's single set of page builders and reports which of them are still empty.
 * Screens assign their builders into the object dialogPages() returns, and the dialog registry
 * reads them from that same object when it opens a page. missingDialogPages() walks a table that
 * pairs a page's name with a check of its member, so a page added to DialogPages goes unreported
 * until it also gets a row here.
 */
#include "views/dialog/dialog_pages.h"

#include <utility>

namespace {

// Each member pointer yields its own function with one common signature, so builders of different
// std::function types fit in one table.
template <auto member>
bool installed(const DialogPages &pages)
{
    return static_cast<bool>(pages.*member);
}

// Every page the registry opens, by the name start-up reports when it is missing. The jump to the home tab
// is no page: the main page sets it when it is built.
constexpr std::pair<const char *, bool (*)(const DialogPages &)> kPages[] = {
    {"login", installed<&DialogPages::login>},
    {"missingFont", installed<&DialogPages::missingFont>},
    {"language", installed<&DialogPages::language>},
    {"templateOpen", installed<&DialogPages::templateOpen>},
    {"templateCustom", installed<&DialogPages::templateCustom>},
    {"templateScene", installed<&DialogPages::templateScene>},
    {"printer", installed<&DialogPages::printer>},
    {"printerSet", installed<&DialogPages::printerSet>},
    {"scanSetting", installed<&DialogPages::scanSetting>},
    {"imagePreview", installed<&DialogPages::imagePreview>},
    {"imageEditPdfAi", installed<&DialogPages::imageEditPdfAi>},
    {"imageEditPdf", installed<&DialogPages::imageEditPdf>},
    {"imageEdit", installed<&DialogPages::imageEdit>},
    {"cloudDocOpen", installed<&DialogPages::cloudDocOpen>},
    {"previewPdf", installed<&DialogPages::previewPdf>},
    {"update", installed<&DialogPages::update>},
    {"setBind", installed<&DialogPages::setBind>},
    {"setPwdSet", installed<&DialogPages::setPwdSet>},
    {"setPwd", installed<&DialogPages::setPwd>},
    {"areaCheck", installed<&DialogPages::areaCheck>},
    {"templateUpload", installed<&DialogPages::templateUpload>},
    {"mineInfo", installed<&DialogPages::mineInfo>},
    {"mineAbout", installed<&DialogPages::mineAbout>},
    {"previewTemplate", installed<&DialogPages::previewTemplate>},
    {"previewTemplateSerial", installed<&DialogPages::previewTemplateSerial>},
    {"previewTemplateExcel", installed<&DialogPages::previewTemplateExcel>},
    {"templateMore", installed<&DialogPages::templateMore>},
    {"feedbackMore", installed<&DialogPages::feedbackMore>},
    {"mine", installed<&DialogPages::mine>},
    {"cloudDocMore", installed<&DialogPages::cloudDocMore>},
    {"titleBarMore", installed<&DialogPages::titleBarMore>},
    {"printMode", installed<&DialogPages::printMode>},
    {"help", installed<&DialogPages::help>},
    {"printDebug", installed<&DialogPages::printDebug>},
    {"host", installed<&DialogPages::host>},
    {"emoji", installed<&DialogPages::emoji>},
    {"importDataSource", installed<&DialogPages::importDataSource>},
    {"addDataFile", installed<&DialogPages::addDataFile>},
    {"addDataSourceDropdown", installed<&DialogPages::addDataSourceDropdown>},
};

} // namespace

QStringList missingDialogPages(const DialogPages &pages)
{
    QStringList missing;
    // Names come out in table order, so the rows have to follow the members of DialogPages to keep
    // the order the header promises.
    for (const auto &[name, isInstalled] : kPages) {
        if (!isInstalled(pages))
            missing << QString::fromLatin1(name);
    }
    return missing;
}

DialogPages &dialogPages()
{
    // Built on the first call with every builder empty and shared from then on; the reference is
    // mutable because installing a page is an assignment to a member.
    static DialogPages pages;
    return pages;
}
