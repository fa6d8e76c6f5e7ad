/*
 * Serves read-only sample catalogues such as icons, shapes, fonts, regions and devices over GET. A
 * handler passes a catalogue's name and its built-in sample to the server, which prefers a stored
 * document of that name, then a JSON file in the data folder, and falls back to the sample. The
 * same name therefore selects the document, the file and the branch that builds the sample, and
 * has to be spelled alike in all of them. Most paths map straight to one name; two handlers first
 * look at a query parameter.
 */
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

namespace {

using Json = ApiServer::Json;

const char *const staticOrigin = "https://static.tagwell.example";

Json iconGroup(const char *id, const char *name, std::initializer_list<const char *> members)
{
    Json icons = Json::array();
    int n = 0;
    for (const char *member : members) {
        // The ids count from 1 in member order: group "signs" with stop, warning and exit gives
        // signs-1, signs-2 and signs-3, and the first icon's path ends in signs/stop.svg.
        // Inserting a member in the middle renumbers those after it.
        icons.push_back({{"id", std::string(id) + "-" + std::to_string(++n)}, {"name", member}, {"code", member},
                         {"groupId", id}, {"icon", std::string(staticOrigin) + "/" + id + "/" + member + ".svg"}});
    }
    return {{"id", id}, {"name", name}, {"code", id}, {"groupId", ""}, {"icon", ""}, {"icons", icons}};
}

Json classification(const char *id, const char *name, const char *parent, int industry, Json children = Json::array())
{
    // The tree is stated twice, by nesting in children and by the parent id, so a nested entry has
    // to name the entry that holds it, as s-food-bakery names s-food. A leaf still carries an
    // empty children array.
    return {{"id", id}, {"app", "tagwell"}, {"locale", "en_US"}, {"name", name}, {"parent", parent},
            {"state", "ENABLE"}, {"is_industry", industry}, {"seq", 0}, {"children", std::move(children)}};
}

Json deviceConfig(const char *name, const char *command, const char *dpi, int head)
{
    // One head value fills both paperWidth and width_print_head_max: 56 for the first sample
    // device gives 56 in each. The dpi stays a string, while the widths are numbers.
    return {{"name", name}, {"command", command}, {"dpi", dpi}, {"paperWidth", head}, {"width_print_head_max", head},
            {"paper_type_list", {"GAP", "CONTINUE", "BLACK_BLOCK"}}, {"print_after_list", {"NO_ACTION", "TEAR"}}};
}

// The server's own samples, different from the application's shipped defaults so a caller can tell
// where a catalogue came from.
Json builtIn(const QString &name)
{
    // Json::array is spelled out because plain braces around a single Json value may copy that
    // value instead of wrapping it in a list.
    if (name == QLatin1String("symbols"))
        return Json::array({iconGroup("signs", "Signs", {"stop", "warning", "exit"})});
    if (name == QLatin1String("icons"))
        return Json::array({iconGroup("weather", "Weather", {"sun", "rain", "snow"})});
    if (name == QLatin1String("shapes")) {
        return Json::array({{{"code", "RECTANGLE"},
                             {"specifications", Json::array({{{"id", "server-70x50"}, {"title", "70x50"},
                                                              {"width", 70}, {"height", 50}, {"type", 0}}})}}});
    }
    if (name == QLatin1String("font_groups")) {
        const std::string file = std::string(staticOrigin) + "/fonts/TagwellMono.ttf";
        return Json::array({{{"locale", "en_US"}, {"local_name", "language_en_US"},
                             {"fonts", Json::array({{{"id", "Tagwell Mono"}, {"name", "Tagwell Mono"},
                                                     {"locale", "en_US"}, {"link", file}}})}}});
    }
    if (name == QLatin1String("common_url")) {
        return {{"code", "urlconfig"},
                {"values", Json::array({{{"name", "driver_download_url"}, {"value", "https://www.example.com/tagwell/drivers"}},
                                        {{"name", "company_url"}, {"value", "https://www.example.com/tagwell/home"}}})}};
    }
    if (name == QLatin1String("course"))
        return {{"link", "https://www.example.com/tagwell/tutorial"}};
    if (name == QLatin1String("classifications")) {
        return Json::array({classification("s-food", "Food", "", 1,
                                           Json::array({classification("s-food-bakery", "Bakery", "s-food", 0)})),
                            classification("s-home", "Home", "", 0)});
    }
    if (name == QLatin1String("areas")) {
        // The innermost of three levels: country 9 holds province 91, which holds city 911.
        // Entries without a level below them have no children key at all, so a reader must not
        // expect one.
        const Json paris = {{"id", "911"}, {"type", "CITY"}, {"code", "FR-75"}, {"zh_cn", "巴黎"}, {"en_us", "Paris"}};
        return Json::array({{{"id", "9"}, {"type", "COUNTRY"}, {"code", "FR"}, {"zh_cn", "法国"}, {"en_us", "France"},
                             {"children", Json::array({{{"id", "91"}, {"type", "PROVINCE"}, {"code", "FR-IDF"},
                                                        {"zh_cn", "法兰西岛"}, {"en_us", "Ile-de-France"},
                                                        {"children", Json::array({paris})}}})}},
                            // A country without provinces.
                            {{"id", "12"}, {"type", "COUNTRY"}, {"code", "MC"}, {"zh_cn", "摩纳哥"}, {"en_us", "Monaco"}}});
    }
    if (name == QLatin1String("phone_countries")) {
        return Json::array({{{"id", "9"}, {"zh_cn", "法国"}, {"en_us", "France"}, {"code", "+33"}},
                            {{"id", "10"}, {"zh_cn", "日本"}, {"en_us", "Japan"}, {"code", "+81"}}});
    }
    if (name == QLatin1String("device_config"))
        return Json::array({deviceConfig("Tagwell S2", "TSPL", "203", 56), deviceConfig("Tagwell S3", "CPCL", "300", 72)});
    if (name == QLatin1String("device_prefix"))
        return Json::array({"Tagwell", "TW"});
    // A name with no branch above gives an empty list, not an error, so a misspelled name shows up
    // as an empty catalogue.
    return Json::array();
}

// An endpoint answering one named catalogue.
void catalogue(ApiServer &server, const char *path, const char *name)
{
    const QString key = QString::fromLatin1(name);
    // The key is captured by value because the handler runs long after this function has returned.
    // The sample is built anew for each request, even when a stored document or file then takes
    // its place.
    server.route(QStringLiteral("GET"), QString::fromLatin1(path),
                 [key](ApiServer &api, const ApiRequest &) { return ApiReply::ok(api.sample(key, builtIn(key))); });
}

} // namespace

// These routes keep the default access, so they answer without a token.
void registerCatalogueEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/icon/gather"), [](ApiServer &api, const ApiRequest &request) {
        const QString type = request.query.queryItemValue(QStringLiteral("type"));
        // A missing type reads as empty and is refused here too, which leaves EXPRESSION as the
        // only other case when the name is chosen below.
        if (type != QLatin1String("SYMBOL") && type != QLatin1String("EXPRESSION"))
            return ApiReply::failure(1, QStringLiteral("BAD_TYPE"), QStringLiteral("unknown icon type"));
        const QString name = type == QLatin1String("SYMBOL") ? QStringLiteral("symbols") : QStringLiteral("icons");
        return ApiReply::ok(api.sample(name, builtIn(name)));
    });
    catalogue(server, "/api/v1/specification/shapes", "shapes");
    catalogue(server, "/api/v1/font/group", "font_groups");
    catalogue(server, "/api/v1/tutorial/inspect", "course");
    catalogue(server, "/api/v1/classification/structures", "classifications");
    catalogue(server, "/api/v1/areas/list", "areas");
    catalogue(server, "/api/v1/areas/countries", "phone_countries");
    catalogue(server, "/api/v1/device/structure", "device_config");
    catalogue(server, "/api/v1/device-prefix/list", "device_prefix");
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/dictionary/picker"), [](ApiServer &api, const ApiRequest &request) {
        // Any other code, or none, is answered as a success with null data rather than an error.
        // The code asked for is urlconfig, but the catalogue is stored under common_url.
        if (request.query.queryItemValue(QStringLiteral("code")) != QLatin1String("urlconfig"))
            return ApiReply::ok(nullptr);
        return ApiReply::ok(api.sample(QStringLiteral("common_url"), builtIn(QStringLiteral("common_url"))));
    });
}
