// Gallery pictures of the fill pane: signed out, no template, the rows of a label, scanning with the
// current scan row, and the strip of printed labels.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/current_printer.h"
#include "app/utils/setting_write.h"
#include "app/utils/service_locator.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/fill/fill_logic.h"
#include "views/fill/fill_page.h"

#include <QApplication>

#include <nlohmann/json.hpp>

namespace gallery_fill_detail {

using Json = nlohmann::ordered_json;

// Gives the complete JSON of one text node. The value goes into both "var_value" and "text", so
// the bound value and the drawn text agree. The id and variable must match an entry of
// "variable_links" in sampleLabel().
Json textNode(const char *id, const char *variable, const char *value, double y)
{
    // A nullptr becomes a JSON null, so the key stays present. The large colour numbers do not fit
    // a signed 32-bit int, hence the LL: 4278190080 is 0xFF000000 and 4294967295 is 0xFFFFFFFF.
    return {{"size", {{"width", 100.0}, {"height", 14.0}}}, {"offset", {{"x", 8.0}, {"y", y}}}, {"quarter_turns", nullptr},
            {"label", nullptr}, {"allow_resize", true}, {"allow_move", true}, {"clip_behavior", "none"},
            {"ratio_box", false}, {"value", nullptr}, {"lock", false}, {"id", id}, {"angle", 0.0}, {"version", "004"},
            {"device", "windows"}, {"code", "text"}, {"color", 4278190080LL}, {"refkey", nullptr}, {"serial", nullptr},
            {"variable", variable}, {"var_value", value}, {"is_link_variable", true}, {"font_size", 10.0},
            {"decoration", "none"}, {"italic", false}, {"bold", false}, {"text", value}, {"reverse", false},
            {"text_color", 4278190080LL}, {"background_color", 0}, {"decoration_color", 4278190080LL},
            {"reverse_text_color", 4294967295LL}, {"reverse_background_color", 4278190080LL},
            {"reverse_decoration_color", 4294967295LL}, {"text_align", "left"}, {"text_style_height", 0.2},
            {"text_style_letter_spacing", 0.0}, {"lv_font_family", nullptr}, {"text_axis", "horizontal"},
            {"transform_scale", 1.0}, {"transform_scale_x", 1.0}, {"transform_scale_y", 1.0},
            {"variable_visible", false}};
}

// The size is given twice and has to agree: the schema's 120 x 60 at scale 3 is the bean's 40 x
// 20.
TemplateBean sampleLabel()
{
    // Each variable link names its node by id, so a renamed node must be changed in both lists.
    // The nodes are 14 high and start at 6, 24 and 42, which leaves gaps of 4 and ends the last
    // one at 56, inside the height of 60.
    const Json document = {
        {"schema",
         {{"size", {{"width", 120.0}, {"height", 60.0}}}, {"scale", 3.0}, {"circular", false}, {"quarter_turns", 0},
          {"background_image", nullptr}, {"background_color", 4294967295LL}, {"version", "004"},
          {"device", "windows"}, {"column_count", 1}, {"column_spacing", 2.0}, {"template_shape_id", nullptr},
          {"title", "Tea shelf"}, {"excel", nullptr},
          {"variable_links", Json::array({{{"variable", "Name"}, {"node_ids", {"name"}}},
                                          {{"variable", "Price"}, {"node_ids", {"price"}}},
                                          {{"variable", "Origin"}, {"node_ids", {"origin"}}}})}}},
        {"templates", Json::array({textNode("name", "Name", "Green tea", 6), textNode("price", "Price", "12.50", 24),
                                   textNode("origin", "Origin", "Hangzhou", 42)})}};
    TemplateBean bean;
    bean.id = QStringLiteral("gallery-fill");
    bean.title = QStringLiteral("Tea shelf");
    bean.width = 40;
    bean.height = 20;
    bean.customized = 1;
    bean.editJsonString = QByteArray::fromStdString(document.dump());
    return bean;
}

// Runs several rounds, because handling one event can post another that only a later round
// delivers. It handles what is pending and does not wait for timers or slow work.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Goes from the emptiest state to the fullest: no token, a token without a template, then three
// pages opened with the sample label. Each of those three is settled before its logic is touched.
void fillPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QSize size(1100, 720);
    const QString savedToken = CacheUtil::getToken();
    // Drops the registered logic and the cached templates of all three fill modes. It runs before
    // the first picture, so that nothing left from earlier use shows up, and again at the end, so
    // that the sample label does not stay behind.
    const auto forget = [] {
        for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun}) {
            ServiceLocator::instance().remove<FillLogic>(appFunName(fun));
            SettingWrite::logged(CacheUtil::removeTemplateFill(fun), "the removal of a fill's template");
            SettingWrite::logged(CacheUtil::removeVariableTemplate(fun), "the removal of a fill's template");
        }
    };
    forget();
    CacheUtil::setToken(QString());
    g.save("fill_signed_out", new FillPage(AppServices::application(), AppFun::fill), size);

    CacheUtil::setToken(QStringLiteral("gallery"));
    g.save("fill_no_template", new FillPage(AppServices::application(), AppFun::fill), size);

    {
        auto *page = new FillPage(AppServices::application(), AppFun::fill, sampleLabel());
        settle();
        // Goes through the logic's own text handler, as an edit in row 0 would, instead of writing
        // to the state.
        page->logic()->notifyTextChanged(0, QStringLiteral("Oolong"));
        g.save("fill_rows", page, size);
    }
    {
        auto *page = new FillPage(AppServices::application(), AppFun::scan_gun, sampleLabel());
        settle();
        FillLogic &logic = *page->logic();
        if (logic.state().variableRows.size() < 2)
            return;
        // Both rows have to take scans: row 0 receives one just below and row 1 is then shown as
        // the one waiting.
        logic.state().variableRows[0].scanInput = true;
        logic.state().variableRows[1].scanInput = true;
        logic.gunInputSubmit(0, QStringLiteral("A-1002"));
        logic.state().variableRows[1].text.reset();
        // Set after gunInputSubmit(), so the picture shows row 1 as current whichever row the
        // submit left selected. Its text is cleared first, so it shows as not yet scanned.
        logic.state().scanRowIndex = 1;
        logic.onPointer(true);
        // The state was written directly, which sends no signal, so the page has to be told that
        // its rows changed.
        emit logic.rowsChanged();
        g.save("fill_scanning", page, size);
    }
    {
        auto *page = new FillPage(AppServices::application(), AppFun::fill, sampleLabel());
        settle();
        FillLogic &logic = *page->logic();
        // Each record is put in front of the others, so the strip's list ends up as Pu-erh,
        // Oolong, Sencha. The 240 x 120 covers have the same 2:1 shape as the 40 x 20 label.
        for (const char *tea : {"Sencha", "Oolong", "Pu-erh"})
            logic.state().fillRecords.prepend(
                FillRecordBean{QString(), gallery_dev::labelCover(QString::fromLatin1(tea), Qt::black, {240, 120})});
        emit logic.updateUI();
        g.save("fill_printed_strip", page, size);
    }
    forget();
    // The user is reset before the token is restored, so the reset cannot undo the restored value.
    UserUtil::resetUser();
    CacheUtil::setToken(savedToken);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_fill_detail

TAGWELL_GALLERY_PICTURES(gallery_fill_detail::fillPictures);
