// Gallery pictures of the fill page's scan settings (one row on the scanner, one with a fixed value, one
// empty) and of the publishing dialog.
#include "gallery.h"

#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "views/template/scene/setting/scan_setting_dialog.h"

namespace gallery_template_upload {

void templateUploadPictures(gallery_dev::Gallery &g)
{
    const QString language = CacheUtil::getLanguage();
    const auto useLanguage = [](const QString &code) {
        CacheUtil::setLanguage(code);
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    };
    useLanguage(QStringLiteral("en_US"));

    const auto row = [](const char *variable, std::optional<QString> text, bool scanInput) {
        return WrapperVariableBean{std::make_shared<LvVariableLink>(QString::fromUtf8(variable)), std::move(text),
                                   scanInput};
    };
    g.save(QStringLiteral("scan_setting_dialog"),
           gallery_dev::inCard(new ScanSettingDialog({row("Product code", std::nullopt, true),
                                                      row("Product name", QStringLiteral("Green tea 250 g"), false),
                                                      row("Best before, printed on the lid of every jar", {}, false)})),
           {}, gallery_dev::maskedBackdrop());

    useLanguage(language);
}

} // namespace gallery_template_upload

TAGWELL_GALLERY_PICTURES(gallery_template_upload::templateUploadPictures);
