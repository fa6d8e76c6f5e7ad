// Catalogue records: written forms of icons, shapes, fonts, links, versions, banners and help entries,
// and the rules their readers apply.
#include "app/bean/banner_bean.h"
#include "app/bean/dict_bean.h"
#include "app/bean/doc_bean.h"
#include "app/bean/font_bean.h"
#include "app/bean/font_group_bean.h"
#include "app/bean/help_bean.h"
#include "app/bean/icon_bean.h"
#include "app/bean/shape_bean.h"
#include "app/bean/size_bean.h"
#include "app/bean/version_bean.h"
#include "locale_test_support.h"
#include "record_test_support.h"

namespace {

using record_test::Json;
using record_test::text;

} // namespace

// Each input lists its keys in a different order from the expected output, so the order seen in
// the result comes from the writer and not from the input.
TEST(CatalogueRecord, WritersKeepTheirKeyOrderAndReadBackUnchanged)
{
    using record_test::rewrite;
    // A row holds a label, the function that reads and writes the record, the input and the
    // expected text. The inputs also exercise conversions: a numeric id 11 becomes "11", the
    // banner's seq "3" becomes 3, is_system 0 becomes false, and version "V1.6.0" loses its V.
    // Missing lists are written as [], and a missing font group title key as null.
    record_test::expectWrittenForms({
        {"IconBean", &rewrite<IconBean>,
         R"({"icons":[{"icon":"https://example.com/s.svg","id":11,"name":"Star"}],"icon":"","groupId":"g","code":"SYM","name":"Shapes","id":"1"})",
         R"({"id":"1","name":"Shapes","code":"SYM","groupId":"g","icon":"",)"
         R"("icons":[{"id":"11","name":"Star","code":"","groupId":"","icon":"https://example.com/s.svg","icons":[]}]})"},
        {"ShapeBean without sizes", &rewrite<ShapeBean>, R"({"specifications":null,"code":"RECTANGLE"})",
         R"({"code":"RECTANGLE","specifications":[]})"},
        {"FontGroupBean", &rewrite<FontGroupBean>,
         R"({"local_name":"language_zh","fonts":[{"is_system":0,"cover_chosen":"c3","cover_downloaded":"c2",)"
         R"("cover_normal":"c1","locale":"zh_CN","id":"NotoSerifSC","name":"Noto Serif","link":"https://example.com/fonts/NotoSerifSC.otf"}],"locale":"zh_CN"})",
         R"({"locale":"zh_CN","fonts":[{"font_family":"NotoSerifSC","file_name":"NotoSerifSC.otf","name":"Noto Serif",)"
         R"("download_url":"https://example.com/fonts/NotoSerifSC.otf","locale":"zh_CN","is_system":false,)"
         R"("link":"https://example.com/fonts/NotoSerifSC.otf","id":"NotoSerifSC","cover_normal":"c1",)"
         R"("cover_downloaded":"c2","cover_chosen":"c3"}],"local_name":"language_zh"})"},
        {"FontGroupBean without a title key", &rewrite<FontGroupBean>, R"({"locale":"en"})",
         R"({"locale":"en","fonts":[],"local_name":null})"},
        {"DictBean", &rewrite<DictBean>,
         R"({"values":[{"value":"https://example.org/d","name":"driver_download_url"},{"name":"other","value":7}],"code":"urlconfig"})",
         R"({"code":"urlconfig","values":[{"name":"driver_download_url","value":"https://example.org/d"},{"name":"other","value":"7"}]})"},
        {"VersionBean", &rewrite<VersionBean>,
         R"({"tip_frequency":"DAYS","mode":"TIP","content":"notes","app":"tagwell","link":"https://example.com/get",)"
         R"("remark":"r","level":1,"time_release":"2024-01-01","state":"ON","platform":"DESKTOP","version":"V1.6.0",)"
         R"("cuname":"ops","cuid":"2","ctime":"t","id":"v1"})",
         R"({"id":"v1","ctime":"t","cuid":"2","cuname":"ops","version":"1.6.0","platform":"DESKTOP","state":"ON",)"
         R"("time_release":"2024-01-01","level":"1","remark":"r","link":"https://example.com/get","app":"tagwell",)"
         R"("content":"notes","mode":"TIP","tip_frequency":"DAYS"})"},
        {"BannerBean", &rewrite<BannerBean>,
         R"({"state":"ON","seq":"3","remark":"spring","path_to":"https://example.com/p","assets":"https://example.com/b.png",)"
         R"("type":"LINK","bannerId":"B7","id":"1"})",
         R"({"id":"1","banner_id":"B7","type":"LINK","assets":"https://example.com/b.png","path_to":"https://example.com/p",)"
         R"("remark":"spring","seq":3,"state":"ON"})",
         false},
        {"HelpBean", &rewrite<HelpBean>, R"({"answer":"Hold the button","issue":"How do I pair?"})",
         R"({"issue":"How do I pair?","answer":"Hold the button"})"},
    });
    // The size is filled in by hand and just written. Its numbers are floating point, so 40
    // appears as 40.0.
    SizeBean size;
    size.width = 40;
    size.height = 30.5;
    size.width_inch = 1.575;
    size.height_inch = 1.201;
    size.id = QStringLiteral("s1");
    EXPECT_EQ(size.toJson().dump(), R"({"width":40.0,"height":30.5,"width_inch":1.575,"height_inch":1.201,"id":"s1"})");
}

// Each reader lambda boils a record down to one line with bars between the fields, so very
// different records can share one table of cases.
TEST(CatalogueRecord, ReadersFollowTheirRules)
{
    struct Case {
        const char *what;
        const char *json;
        std::function<std::string(const Json &)> read;
        // A bare pointer, so any string built at run time for a case has to live until the loop
        // below has finished.
        const char *expected;
    };
    const auto icon = [](const IconBean &b) { return text(b.id + u'|' + b.code + u'|' + b.icon); };
    // The same JSON goes through two readers. fromArtifactsJson takes code and icon from "type"
    // and "link", while fromJson ignores those keys and leaves both fields empty.
    const auto plainIcon = [icon](const Json &j) { return icon(IconBean::fromJson(j)); };
    const auto artifactIcon = [icon](const Json &j) { return icon(IconBean::fromArtifactsJson(j)); };
    // The order is driver, Chinese driver, company, Chinese company. The case with all four links
    // lists them in reverse to show that names decide and not positions.
    const auto links = [](const Json &j) {
        const DictBean dict = DictBean::fromJson(j);
        return text(QStringList{dict.driverUrl, dict.driverUrlCn, dict.companyUrl, dict.companyUrlCn}.join(u'|'));
    };
    const auto font = [](const Json &j) {
        const FontBean f = FontBean::fromJson(j);
        // The word "none" marks an absent value, so a field that is missing can be told from one
        // that is empty.
        return text(f.fontFamily + u'|' + f.fileName.value_or(QStringLiteral("none")) + u'|'
                    + f.downloadUrl.value_or(QStringLiteral("none")) + u'|' + (f.isSystem ? u's' : u'd'));
    };
    const auto version = [](const Json &j) {
        const VersionBean v = VersionBean::fromJson(j);
        // The tip frequency is matched with regard to case, so "DAYS" counts as days and "days"
        // does not.
        return text(v.version + (v.tip_days() ? QStringLiteral("|days") : QStringLiteral("|other")));
    };
    // The first operand is turned into a std::string so that the plus signs join text instead of
    // adding pointers. It is the expected line when the dictionary supplies no usable link.
    const std::string builtIn = std::string(DictBean::defaultDriverUrl) + "|" + DictBean::defaultDriverUrlCn + "|"
        + DictBean::defaultCompanyUrl + "|" + DictBean::defaultCompanyUrlCn;
    // Swaps the first of the four fields and keeps the rest: the text after the first bar is the
    // other three built-in links.
    const std::string driverFromServer = "https://example.org/d|" + builtIn.substr(builtIn.find('|') + 1);
    // Link names match in any letter case, but an empty value leaves the built-in link in place.
    // The font cases show that a system font has no file name even when its link ends in one, and
    // that an ordinary font takes the part after the last slash.
    const std::vector<Case> cases = {
        {"material through fromArtifactsJson", R"({"id":"7","type":"PNG","link":"L"})", artifactIcon, "7|PNG|L"},
        {"material through fromJson", R"({"id":"7","type":"PNG","link":"L"})", plainIcon, "7||"},
        {"no links in the dictionary", R"({"code":"urlconfig","values":[{"name":"other","value":"x"}]})", links,
         builtIn.c_str()},
        {"driver link in capitals, empty", R"({"values":[{"name":"DRIVER_DOWNLOAD_URL","value":""}]})", links,
         builtIn.c_str()},
        {"driver link in capitals, with a value", R"({"values":[{"name":"Driver_Download_URL","value":"https://example.org/d"}]})",
         links, driverFromServer.c_str()},
        {"all four links", R"({"values":[{"name":"company_url_zh_cn","value":"4"},{"name":"company_url","value":"3"},)"
                           R"({"name":"driver_download_url_zh_cn","value":"2"},{"name":"driver_download_url","value":"1"}]})",
         links, "1|2|3|4"},
        {"font file is the link's last segment", R"({"id":"Brush","link":"https://example.com/f/v2/brush.ttf"})", font,
         "Brush|brush.ttf|https://example.com/f/v2/brush.ttf|d"},
        {"system font has no file", R"({"id":"DejaVu Sans","link":"https://example.com/x.ttf","is_system":"true"})", font,
         "DejaVu Sans|none|https://example.com/x.ttf|s"},
        {"version loses every V and v", R"({"version":"V1.v2.V3v","tip_frequency":"DAYS"})", version, "1.2.3|days"},
        {"lower-case reminder is not by days", R"({"version":"v1.0","tip_frequency":"days"})", version, "1.0|other"},
    };
    for (const Case &c : cases) {
        // Names the case in any failure message, which would otherwise show just two strings.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(Json::parse(c.json)), c.expected);
    }
}

// A shape does not write its sizes in a form of its own; it hands each one to the size's own
// writer.
TEST(CatalogueRecord, ShapeSizesAreWrittenAsTemplateRecords)
{
    // The height is given as a string beside a numeric width, so the reader meets both forms.
    const Json size = Json::parse(R"({"title":"40 x 30","width":40,"height":"30","type":1,"id":"s1"})");
    const ShapeBean shape = ShapeBean::fromJson(Json::parse(R"({"code":"CIRCLE","specifications":[)" + size.dump() + "]}"));
    // Stops the test before the element is accessed if the size was not read.
    ASSERT_EQ(shape.specifications.size(), 1);
    const Json written = shape.toJson();
    // Reading the element through as_const avoids detaching the shared list just to compare it.
    EXPECT_EQ(written.at("specifications").at(0), std::as_const(shape.specifications[0]).toJson());
    EXPECT_EQ(written.at("specifications").at(0).at("title"), "40 x 30");
    // Writing what was read from a written shape gives the same text again, so saving repeatedly
    // does not change it.
    EXPECT_EQ(record_test::rewrite<ShapeBean>(written.dump()), written.dump());
}

TEST(CatalogueRecord, SystemFontAndCachedBanner)
{
    // The second argument is the local name and wins when present. Without one, the third
    // argument, the full name, becomes the name shown.
    const FontBean local = FontBean::fromSystem(QStringLiteral("Noto Sans CJK SC"), QStringLiteral("思源黑体"),
                                                QStringLiteral("Noto Sans CJK SC Regular"));
    const FontBean english = FontBean::fromSystem(QStringLiteral("DejaVu Sans"), std::nullopt, QStringLiteral("DejaVu Sans Book"));
    EXPECT_EQ(local.name, QStringLiteral("思源黑体"));
    EXPECT_EQ(english.name, QStringLiteral("DejaVu Sans Book"));
    // A system font has nothing to download, so its links and covers are empty strings while file
    // name and locale are null. The family name serves as both id and font_family.
    EXPECT_EQ(english.toJson().dump(),
              R"({"font_family":"DejaVu Sans","file_name":null,"name":"DejaVu Sans Book","download_url":"",)"
              R"("locale":null,"is_system":true,"link":"","id":"DejaVu Sans","cover_normal":"","cover_downloaded":"",)"
              R"("cover_chosen":""})");

    // A banner goes into the cache through its writer and comes back through its reader.
    const BannerBean cached = BannerBean::fromJson(
        BannerBean::fromJson(Json::parse(R"({"id":"1","bannerId":"B7","seq":3,"assets":"a","path_to":"p"})")).toJson());
    // The writer calls this key banner_id and the reader takes bannerId, so the value does not
    // come back from the cache. The remaining fields checked here do.
    EXPECT_EQ(cached.bannerId, QString());
    EXPECT_EQ(text(cached.id + cached.assets + cached.path_to), "1ap");
    EXPECT_EQ(cached.seq, 3);
}

// The title is looked up by local_name when there is one, and otherwise by a key made from
// "language_" and the locale.
TEST(CatalogueRecord, FontGroupTitleFromItsKeyElseItsLanguage)
{
    // The titles are translated texts, so the language has to be fixed for the literals below to
    // hold.
    const ScopedLocale english("en_US");
    const auto title = [](const char *json) { return FontGroupBean::fromJson(Json::parse(json)).name(); };
    EXPECT_EQ(title(R"({"locale":"zh_CN"})"), "Simplified Chinese");
    // A null title key counts as a missing one and falls back to the locale.
    EXPECT_EQ(title(R"({"locale":"zh_CN","local_name":null})"), "Simplified Chinese");
    // The locale says Chinese and the key says Japanese, which shows that the key has priority.
    EXPECT_EQ(title(R"({"locale":"zh_CN","local_name":"language_ja_JP"})"), "Japanese");
    EXPECT_EQ(title(R"({"locale":"en"})"), "language_en") << "a key no table holds shows as itself";
}

// A copy keeps what identifies the file and its database connection, takes over sheets and
// password unless replaced, and resets time, size and covers.
TEST(CatalogueRecordDerived, DocumentCopyKeepsFileAndConnectionAndStartsTheRestAfresh)
{
    DocBean doc({.id = "d1", .name = "Stock", .link = "db.example.com", .extension = "", .bytes = QByteArray("raw"),
                 .encoding = "utf-8", .state = "ON", .type = "MYSQL", .db_port = "3306", .db_username = "ann",
                 .db_name = "shop", .db_tables = "goods", .db_password = "secret", .cur_sheet_name = "goods",
                 .all_sheets = {"goods", "prices"}, .docType = FileDocType::my_sql});
    // These fields get values that a copy must not carry over, so a plain member-wise copy would
    // fail the comparison below.
    doc.ctime = QStringLiteral("2024-01-02 03:04:05");
    doc.sz = 42;
    doc.cover = doc.coverSmall = QStringLiteral("stale.png");
    // Joins the fields that must be equal in every copy, whatever is passed to copyNew. Missing
    // bytes show as "none", so losing them would be noticed.
    const auto identity = [](const DocBean &d) {
        return QStringList{d.id, d.name, d.link, d.extension, QString::fromLatin1(d.bytes.value_or("none")), d.encoding,
                           d.state, d.type, d.db_port, d.db_username, d.db_name, d.db_tables}
            .join(u'|');
    };
    // Joins the fields that a caller may replace, followed by those that start afresh.
    const auto varying = [](const DocBean &d) {
        return text(d.db_password + u'|' + d.cur_sheet_name + u'|' + d.all_sheets.join(u',') + u'|' + d.ctime + u'|'
                    + QString::number(d.sz) + u'|' + d.cover + u'|' + d.coverSmall);
    };

    const DocBean same = doc.copyNew();
    EXPECT_EQ(identity(same), identity(doc));
    EXPECT_EQ(same.docType, FileDocType::my_sql);
    // With no arguments the password and sheets are kept. The time is empty and the size 0, and
    // the covers are file names matching the document type instead of the stale one.
    EXPECT_EQ(varying(same), "secret|goods|goods,prices||0|icon_my_sql.png|icon_my_sql_small.png");

    // Each value given here replaces the original's, while the reset fields come out as they did
    // without arguments.
    const DocBean other = doc.copyNew({.all_sheets = QStringList{"orders"}, .cur_sheet_name = "orders", .db_password = "new"});
    EXPECT_EQ(identity(other), identity(doc));
    EXPECT_EQ(varying(other), "new|orders|orders||0|icon_my_sql.png|icon_my_sql_small.png");
    // Checked last, after both copies were made, so a change that leaked back through shared lists
    // or strings would show.
    EXPECT_EQ(varying(doc), "secret|goods|goods,prices|2024-01-02 03:04:05|42|stale.png|stale.png") << "the original stays";
}
