// Gallery pictures of the PDF pane's settings column for an open document, in millimetres and in inches:
// a common label size, black and white with its threshold, and an image water mark with its opacity.
#include "gallery.h"

#include "app/bean/home_pdf_setting_bean.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_text_controller.h"
#include "views/home/pdf/right_bar/pdf_right_bar.h"

namespace gallery_pdf_right_bar {

// Takes one picture of the column in the given unit. The unit is written to the application's
// setting as well as to the args, and it is not put back here; the caller does that.
void settingsPicture(gallery_dev::Gallery &g, UnitType unit, const QString &name)
{
    SettingWrite::logged(CacheUtil::setUnit(unit), "the length unit");
    const bool inch = unit == UnitType::inch;
    HomePdfSettingBean setting;
    setting.paperWidth = 76;
    setting.paperHeight = 100;
    setting.commonSizeId = QStringLiteral("size34");
    setting.printIndex = 0;
    setting.water_index = 1;
    setting.columnCount = 2;

    PdfRightBarArgs args;
    args.setting = &setting;
    args.hasPages = true;
    args.fileName = QStringLiteral("shipping-labels-march.pdf");
    args.sizeName = LocaleTextUtil::text(QStringLiteral("generic_common_use"));
    args.isCommonSize = true;
    args.isInch = inch;
    args.onSend = [] {};
    // The bar is built before its args are complete, because the number controllers below take it
    // as their parent. The apply call then hands over the full set, controllers included.
    auto *bar = new PdfRightBar(args);
    // Turns a millimetre value into the text of a cell. The width of 76 mm reads "76" in
    // millimetres; in inches 76 / 25.4 = 2.992, shown with two decimals as "2.99".
    const auto text = [bar, inch](double mm) {
        return new BNTextController(inch ? QString::number(UnitUtil::inch(mm), 'f', 2)
                                         : QString::number(UnitUtil::round1(mm)),
                                    bar);
    };
    args.widthController = text(setting.paperWidth);
    args.heightController = text(setting.paperHeight);
    args.columnController = new BNTextController(QString::number(setting.columnCount), bar);
    args.columnGapController = text(setting.column_gap);
    bar->apply(args);
    g.save(name, bar, QSize(PdfRightBar::kWidth, 760));
}

void rightBarPictures(gallery_dev::Gallery &g)
{
    // Both pictures overwrite the stored unit and language, so the values found here are kept and
    // written back at the end.
    const UnitType unit = CacheUtil::getUnit();
    const QString language = AppSettings::language.get();
    const auto useLanguage = [](const QString &code) {
        SettingWrite::logged(AppSettings::language.set(code), "the language");
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    };
    // The language comes first, since settingsPicture looks up the size name while it fills the
    // args.
    useLanguage(gallery_dev::galleryLocale());
    settingsPicture(g, UnitType::mm, QStringLiteral("pdf_pane_settings_mm"));
    settingsPicture(g, UnitType::inch, QStringLiteral("pdf_pane_settings_inch"));
    SettingWrite::logged(CacheUtil::setUnit(unit), "the length unit");
    useLanguage(language);
}

} // namespace gallery_pdf_right_bar

TAGWELL_GALLERY_PICTURES(gallery_pdf_right_bar::rightBarPictures);
