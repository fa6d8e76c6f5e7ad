// Gallery pictures of the label setup dialog: a new label, the settings of an open round label in three
// columns with a colour, and its number cells in millimetres and inches.
#include "gallery.h"

#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/screen_settings.h"
#include "app/utils/catalogues.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_text_controller.h"
#include "views/template/custom/template_custom_input.h"
#include "views/template/custom/template_custom_page.h"

#include <QHBoxLayout>
#include <QPalette>

namespace gallery_template_custom {

// Changes three things the application shares: the loaded flag of the shapes, the length unit and
// the language. Each is saved before it is changed and written back after the last picture, so a
// return added in between would leave them changed.
void templateCustomPictures(gallery_dev::Gallery &g)
{
    // The pictures show the catalogue as it stands; no fetch is started for them.
    const bool loaded = Catalogues::instance().loaded.shapes;
    // Set before the first page is constructed, so that both pages find the shapes marked as
    // loaded.
    Catalogues::instance().loaded.shapes = true;
    const UnitType unit = CacheUtil::getUnit();
    SettingWrite::logged(CacheUtil::setUnit(UnitType::mm), "the length unit");
    const QString language = AppSettings::language.get();
    // Storing the code is not enough: the locale and then the texts are loaded again after it. The
    // same steps bring the former language back at the end.
    const auto useLanguage = [](const QString &code) {
        SettingWrite::logged(AppSettings::language.set(code), "the language");
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    };
    useLanguage(gallery_dev::galleryLocale());

    g.save(QStringLiteral("template_custom_new"), gallery_dev::inCard(new TemplateCustomPage(Catalogues::instance(), ScreenSettings::application())), {},
           gallery_dev::maskedBackdrop());

    TemplateBean round;
    round.title = QStringLiteral("Jar lids");
    round.type = 1;
    round.width = 40;
    round.height = 40;
    round.column_count = 3;
    // Three lids of 40 mm with two gaps of 3 mm between them span 126 mm.
    round.column_gap = 3;
    round.background_color = QStringLiteral("FFFFF1C9");
    g.save(QStringLiteral("template_custom_settings_circle"), gallery_dev::inCard(new TemplateCustomPage(Catalogues::instance(), ScreenSettings::application(), round)), {},
           gallery_dev::maskedBackdrop());

    auto *cells = new QWidget;
    cells->setAutoFillBackground(true);
    cells->setPalette(QPalette(Qt::white));
    auto *row = new QHBoxLayout(cells);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    // The controllers are children of the cells widget, so they last as long as the inputs that
    // use them.
    auto *mm = new BNTextController(QStringLiteral("100"), cells);
    auto *columns = new BNTextController(QStringLiteral("2"), cells);
    auto *inches = new BNTextController(QStringLiteral("3.94"), cells);
    row->addWidget(new TemplateCustomInputInt(10, 999, true, QStringLiteral("Width"), QStringLiteral(" (max 999mm)"), 3,
                                              mm, {}));
    row->addWidget(new TemplateCustomInputInt(1, 10, false, QStringLiteral("Columns"),
                                              QStringLiteral(" (1 to 10 columns)"), 2, columns, {}));
    // The unit changes only after the two whole-number cells are built, so the decimal cell is
    // constructed with inches in force.
    SettingWrite::logged(CacheUtil::setUnit(UnitType::inch), "the length unit");
    // These are the limits and the value of the width cell in inches: 10 / 25.4 = 0.39, 999 / 25.4
    // = 39.33 and 100 / 25.4 = 3.94.
    row->addWidget(new TemplateCustomInputDouble(0.39, 39.33, QStringLiteral("Height"),
                                                 QStringLiteral(" (max 39.33inch)"), 5, inches, {}));
    // The row holds widgets only. A spacer or a nested layout would give a null widget here and
    // crash the loop.
    for (int i = 0; i < row->count(); ++i)
        row->itemAt(i)->widget()->setFixedWidth(220);
    g.save(QStringLiteral("template_custom_inputs"), cells);

    SettingWrite::logged(CacheUtil::setUnit(unit), "the length unit");
    useLanguage(language);
    Catalogues::instance().loaded.shapes = loaded;
}

} // namespace gallery_template_custom

TAGWELL_GALLERY_PICTURES(gallery_template_custom::templateCustomPictures);
