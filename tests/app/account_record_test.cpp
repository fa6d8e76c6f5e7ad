// The signed-in user's records: written forms, the read defaults and the publish right.
#include "app/bean/area_bean.h"
#include "app/bean/login_bean.h"
#include "app/bean/phone_country_bean.h"
#include "app/bean/user_bean.h"
#include "app/bean/user_set_third_bean.h"
#include "app/net/net_json_extension.h"
#include "app/utils/catalogues.h"
#include "locale_test_support.h"
#include "record_test_support.h"

#include <functional>

namespace {

using record_test::Json;
using record_test::WrittenForm;

// The written profile of a user read without one.
std::string readEmptyProfile(const std::string &nickname)
{
    // The nickname is pasted in without escaping, so it must hold no quotes or backslashes. The
    // text is compared as a whole with a dump, which makes the order of the keys part of the
    // expectation.
    return R"({"avatar":"","nickname":")" + nickname
        + R"(","locale":"","industry_id":"","industry_name":"","signature":"","gender":"UNKNOWN",)"
          R"("new_user_flag":false,"birthday":"","country_code":"","province_code":"","city_code":"",)"
          R"("full_area_name":""})";
}

} // namespace

TEST(AccountRecord, WritersKeepTheirKeyOrderAndReadBackUnchanged)
{
    using record_test::rewrite;
    // The form expected from the UserBean row below. Its input has the keys in another order,
    // numeric ids and phone number, the new-user flag as "1" and an unknown key; here the numbers
    // have become strings, the flag is true and the unknown key is gone.
    const std::string user =
        R"({"id":"7","name":"Ann","email":"ann@example.com","pnumber":"13800000000","pregion":"+86","xid":"g1",)"
        R"("profile":{"avatar":"https://example.com/a.png","nickname":"Annie","locale":"en_US","industry_id":"3",)"
        R"("industry_name":"Retail","signature":"hi","gender":"FEMALE","new_user_flag":true,"birthday":"2000-01-02",)"
        R"("country_code":"CN","province_code":"GD","city_code":"SZ","full_area_name":"China"},)"
        R"("access":{"backend":[{"path":"/api/v1/template/publish","name":"publish","id":"1"}],)"
        R"("frontend":[{"path":"/home","name":"home","id":"2"}]}})";
    // Each row gives a name, the rewrite function, the input and the expected text. LoginBean
    // writes only its token although user and access were in the input, and the login_info nested
    // in LoginCodeBean is cut down the same way. In the last row the null name is filled from the
    // nickname "Nick" and the number 9 becomes "9".
    record_test::expectWrittenForms({
        {"UserBean",
         &rewrite<UserBean>,
         R"({"access":{"frontend":[{"id":2,"name":"home","path":"/home"}],)"
         R"("backend":[{"id":1,"name":"publish","path":"/api/v1/template/publish"}]},"xid":"g1","pregion":"+86",)"
         R"("pnumber":13800000000,"email":"ann@example.com","name":"Ann","id":7,"unknown":true,)"
         R"("profile":{"full_area_name":"China","city_code":"SZ","province_code":"GD","country_code":"CN",)"
         R"("birthday":"2000-01-02","new_user_flag":"1","gender":"FEMALE","signature":"hi","industry_name":"Retail",)"
         R"("industry_id":3,"locale":"en_US","nickname":"Annie","avatar":"https://example.com/a.png"}})",
         user},
        {"LoginBean", &rewrite<LoginBean>, R"({"user":{"id":"7"},"access":{},"token":"T0K"})", R"({"token":"T0K"})"},
        {"LoginCodeBean", &rewrite<LoginCodeBean>,
         R"({"login_info":{"token":"T","user":{"id":"7"}},"confirm_time":"c","create_time":"b","state":"WAIT","qrcode":"q"})",
         R"({"qrcode":"q","state":"WAIT","create_time":"b","confirm_time":"c","login_info":{"token":"T"}})"},
        {"UserSetThirdBean", &rewrite<UserSetThirdBean>, R"({"name":null,"nickname":"Nick","uuid":9})",
         R"({"uuid":"9","nickname":"Nick","name":"Nick"})"},
    });
}

TEST(AccountRecord, ReadDefaultsAndPublishRightFollowTheirRules)
{
    // One row reads a user from json, lets observe turn it into a text and compares that text with
    // expected.
    struct Case {
        const char *what;
        const char *json;
        // Takes a mutable user because some observers run checkUserAccess, which changes the flag.
        std::function<std::string(UserBean &)> observe;
        const char *expected;
    };
    const auto profile = [](UserBean &u) { return u.profile.toJson().dump(); };
    // Back-end count first, then front-end count, so a null access must give "0/0" and not fail.
    const auto rights = [](UserBean &u) {
        return std::to_string(u.access.backend.size()) + "/" + std::to_string(u.access.frontend.size());
    };
    // Gives two letters, the flag before and after the check: "ft" means that reading alone grants
    // nothing and the check does. The search text leaves out the first letter, so it catches a key
    // ending in either "Publish" or "publish", while a path ending in publish is not followed by a
    // colon and does not match.
    const auto publish = [](UserBean &u) {
        const bool before = u.canPublish;
        u.checkUserAccess();
        // The flag never reaches the stored form.
        EXPECT_EQ(u.toJson().dump().find("ublish\":"), std::string::npos);
        return std::string(before ? "t" : "f") + (u.canPublish ? "t" : "f");
    };
    // Runs the check a second time with the granting right removed, to show that the flag only
    // ever goes from false to true.
    const auto republishWithout = [](UserBean &u) {
        u.checkUserAccess();
        u.access.backend.clear();
        u.checkUserAccess();
        return std::string(u.canPublish ? "kept" : "cleared");
    };
    // Both texts need names because the rows keep only their c_str() pointers; a temporary would
    // be gone before the loop reads it.
    const std::string annProfile = readEmptyProfile("Ann");
    const std::string unnamedProfile = readEmptyProfile("");
    // The publish rows show that the path is compared whole and looked up among the back-end
    // rights alone. In the granting row it stands second, after "/x", so the search must go past
    // the first entry.
    const std::vector<Case> cases = {
        {"no profile: empty profile, gender unknown, nickname from the name", R"({"name":"Ann"})", profile,
         annProfile.c_str()},
        {"null gender reads unknown", R"({"profile":{"gender":null}})", profile, unnamedProfile.c_str()},
        {"no rights", R"({"name":"Ann","access":null})", rights, "0/0"},
        {"nickname kept when given", R"({"name":"Ann","profile":{"nickname":"Annie"}})",
         [](UserBean &u) { return record_test::text(u.profile.nickname); }, "Annie"},
        {"publish path grants after the check only", R"({"access":{"backend":[{"path":"/x"},{"path":"/api/v1/template/publish"}]}})",
         publish, "ft"},
        {"publish path with a trailing slash grants nothing", R"({"access":{"backend":[{"path":"/api/v1/template/publish/"}]}})",
         publish, "ff"},
        {"publish path among front-end rights grants nothing", R"({"access":{"frontend":[{"path":"/api/v1/template/publish"}]}})",
         publish, "ff"},
        {"the check never clears the flag", R"({"access":{"backend":[{"path":"/api/v1/template/publish"}]}})",
         republishWithout, "kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UserBean user = UserBean::fromJson(Json::parse(c.json));
        EXPECT_EQ(c.observe(user), c.expected);
    }
    EXPECT_FALSE(UserBean().canPublish);
    // A null and an empty QString compare equal, so this accepts either for the gender of a user
    // that was never read.
    EXPECT_EQ(UserBean().profile.gender, QString()) << "only a read profile says UNKNOWN";
    // The entry 1 is a number where an object is needed; such a list fails as a whole instead of
    // skipping the entry.
    EXPECT_THROW(AccessBean::fromJson(Json::parse(R"({"backend":[1]})")), NetJsonError);
}

TEST(AccountRecord, TitlesFollowTheLanguage)
{
    const AreaBean area = AreaBean::fromJson(Json::parse(R"({"zh_cn":"广东","en_us":"Guangdong"})"));
    // The English name is present but empty, which must fall back to the Chinese one just as a
    // missing name would.
    const AreaBean areaInChineseOnly = AreaBean::fromJson(Json::parse(R"({"zh_cn":"广东","en_us":""})"));
    const PhoneCountryBean phone = PhoneCountryBean::fromJson(Json::parse(R"({"zh_cn":"中国","en_us":"China","code":"+86"})"));
    const PhoneCountryBean phoneInChineseOnly = PhoneCountryBean::fromJson(Json::parse(R"({"zh_cn":"中国","code":"+86"})"));
    const UserSetThirdBean unnamed = UserSetThirdBean::fromJson(Json::parse(R"({"uuid":"u1"})"));
    const UserSetThirdBean named = UserSetThirdBean::fromJson(Json::parse(R"({"uuid":"u2","nickname":"Ann"})"));
    // An empty gender and "UNKNOWN" must give the same title, so both are asked for below.
    const auto profile = [](const char *gender) {
        UserProfileBean p;
        p.gender = QString::fromLatin1(gender);
        return p.gender_name();
    };
    // Works out the titles anew on each call, so the same records can be compared under two
    // locales. Joining them with a bar checks ten titles at once and keeps an empty one visible as
    // two bars in a row.
    const auto titles = [&] {
        return QStringList{area.title(), areaInChineseOnly.title(), phone.title(), phoneInChineseOnly.title(),
                           unnamed.title(), named.title(), profile("MALE"), profile("FEMALE"), profile("UNKNOWN"),
                           profile("")}
            .join(u'|');
    };
    {
        // Lives in its own block so that the English locale has ended before the Chinese one is
        // set.
        const ScopedLocale english("en_US");
        // A phone country without an English name has an empty title here, an area does not.
        EXPECT_EQ(titles(), QStringLiteral("Guangdong|广东|China||Bound|Ann|Male|Female|Confidential|Confidential"));
    }
    const ScopedLocale chinese("zh_CN");
    EXPECT_EQ(titles(), QStringLiteral("广东|广东|中国|中国|已绑定|Ann|男|女|保密|保密"));
}

TEST(AccountRecord, AreaNameComesFromTheCatalogueElseTheProfile)
{
    const ScopedLocale english("en_US");
    // A tree of countries, provinces and cities. US and ZJ have no children, and SZ has an empty
    // English name, so its Chinese name shows up even under the English locale.
    const QList<AreaBean> catalogue = NetJsonExtension::getList(
        Json::parse(R"({"areas":[{"code":"US","zh_cn":"美国","en_us":"United States"},)"
                    R"({"code":"CN","zh_cn":"中国","en_us":"China","children":[)"
                    R"({"code":"ZJ","zh_cn":"浙江","en_us":"Zhejiang"},)"
                    R"({"code":"GD","zh_cn":"广东","en_us":"Guangdong","children":[)"
                    R"({"code":"GZ","zh_cn":"广州","en_us":"Guangzhou"},{"code":"SZ","zh_cn":"深圳","en_us":""}]}]}]})"),
        "areas", &AreaBean::fromJson);
    // With loaded false the row is run against an empty list instead of the catalogue.
    struct Case {
        const char *what;
        bool loaded;
        const char *country;
        const char *province;
        const char *city;
        const char *expected;
    };
    // The walk goes down from the country and stops at the first code it does not find, keeping
    // the names so far. CN, HB, SZ gives "China": SZ exists, but under GD, and is not looked for
    // elsewhere. Only when the country itself is not found does the profile's own text come back.
    const std::vector<Case> cases = {
        {"all three found", true, "CN", "GD", "SZ", "China Guangdong 深圳"},
        {"province not found", true, "CN", "HB", "SZ", "China"},
        {"no province code", true, "CN", "", "GZ", "China"},
        {"city not found", true, "CN", "ZJ", "HZ", "China Zhejiang"},
        {"country not found", true, "FR", "GD", "SZ", "Somewhere"},
        {"no country code", true, "", "GD", "SZ", "Somewhere"},
        {"empty catalogue", false, "CN", "GD", "SZ", "Somewhere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UserProfileBean profile;
        profile.country_code = QString::fromLatin1(c.country);
        profile.province_code = QString::fromLatin1(c.province);
        profile.city_code = QString::fromLatin1(c.city);
        // Set in every row, so a result of "Somewhere" can only mean the fallback, and its absence
        // shows that the catalogue's names are not mixed with it.
        profile.full_area_name = QStringLiteral("Somewhere");
        EXPECT_EQ(profile.area_name(c.loaded ? catalogue : QList<AreaBean>()), QString::fromUtf8(c.expected));
    }
}
