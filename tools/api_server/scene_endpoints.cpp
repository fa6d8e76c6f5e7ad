#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

using Json = ApiServer::Json;

QString jsonText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_number() ? QString::fromStdString(value.dump()) : QString();
}

// Templates name their classifications by id or as records with an "id".
bool inClassification(const Json &stored, const QString &id)
{
    if (!stored.contains("classifications") || !stored.at("classifications").is_array())
        return false;
    for (const Json &entry : stored.at("classifications")) {
        const Json &named = entry.is_object() && entry.contains("id") ? entry.at("id") : entry;
        if (jsonText(named) == id)
            return true;
    }
    return false;
}

// "features" is a comma-separated text or a list of texts.
bool hasFeature(const Json &stored, const QString &feature)
{
    if (!stored.contains("features"))
        return false;
    const Json &features = stored.at("features");
    if (features.is_array())
        return std::any_of(features.begin(), features.end(), [&](const Json &one) { return jsonText(one) == feature; });
    return jsonText(features).split(QLatin1Char(','), Qt::SkipEmptyParts).contains(feature);
}

// A few public templates in the sample catalogue's classifications, with covers drawn by this server, so a
// fresh server's gallery shows some.
Json sampleGallery(const ApiServer &api)
{
    Json list = Json::array();
    const std::tuple<const char *, const char *, double, double, const char *> samples[] = {
        {"Bread price tag", "s-food-bakery", 40, 30, "cover_bread"}, {"Cake box label", "s-food-bakery", 60, 40, "cover_cake"},
        {"Storage box", "s-home", 50, 30, "cover_box"},              {"Spice jar", "s-home", 30, 30, "cover_spice"}};
    int number = 0;
    for (const auto &[title, classification, width, height, cover] : samples)
        list.push_back({{"id", "gallery-" + std::to_string(++number)},
                        {"title", title},
                        {"cover", pictureAddress(api, QString::fromLatin1(cover)).toStdString()},
                        {"visibility", "PUBLIC"},
                        {"classifications", Json::array({classification})},
                        {"metadata", {{"width", width}, {"height", height}}}});
    return list;
}

// One page of the public gallery (the document "gallery_templates", else the sample), filtered by classification, title
// keyword, the customized flag and a feature; "pn" counts from 1.
ApiReply queryTemplates(ApiServer &api, const ApiRequest &request)
{
    const auto value = [&](const char *key) { return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    const QString classification = value("classifications");
    const QString keyword = value("kw");
    const QString customized = value("customized");
    const QString feature = value("feature");
    const Json gallery = api.sample(QStringLiteral("gallery_templates"), sampleGallery(api));
    std::vector<Json> matching;
    for (const Json &stored : gallery.is_array() ? gallery : Json::array()) {
        if (!stored.is_object() || jsonText(stored.value("visibility", Json())) == QLatin1String("PRIVATE"))
            continue;
        if (!classification.isEmpty() && !inClassification(stored, classification))
            continue;
        if (!keyword.isEmpty() && !jsonText(stored.value("title", Json())).contains(keyword, Qt::CaseInsensitive))
            continue;
        if (!customized.isEmpty() && jsonText(stored.value("customized", Json(0))) != customized)
            continue;
        if (!feature.isEmpty() && !hasFeature(stored, feature))
            continue;
        matching.push_back(stored);
    }
    return ApiReply::page(request, matching);
}

// The classifications a template can be published into or chosen from (the document "classification_tree",
// else the cached catalogue "classifications", else a sample with the catalogue's ids).
ApiReply classificationTree(ApiServer &api, const ApiRequest &)
{
    if (const std::optional<Json> catalogue = api.document(QStringLiteral("classifications")))
        return ApiReply::ok(api.sample(QStringLiteral("classification_tree"), *catalogue));
    const auto node = [](const char *id, const char *name, Json children) {
        return Json{{"id", id}, {"name", name}, {"children", std::move(children)}};
    };
    return ApiReply::ok(api.sample(QStringLiteral("classification_tree"),
                                   Json::array({node("s-food", "Food", Json::array({node("s-food-bakery", "Bakery", Json::array())})),
                                                node("s-home", "Home", Json::array())})));
}

// The feature tags a template with variables can carry (the document "tags", else a sample).
ApiReply tagList(ApiServer &api, const ApiRequest &)
{
    return ApiReply::ok(api.sample(QStringLiteral("tags"), Json::array({{{"id", "goods"}, {"name", "goods"}},
                                                                        {{"id", "asset"}, {"name", "asset"}}})));
}

// The consumable of a label specification: the entry of the document "consumables" whose
// "specification_id" is the query's "specification"; null when there is none.
ApiReply specificationConsumable(ApiServer &api, const ApiRequest &request)
{
    const QString specification = request.query.queryItemValue(QStringLiteral("specification"), QUrl::FullyDecoded);
    const Json consumables = api.sample(QStringLiteral("consumables"), Json::array());
    for (const Json &consumable : consumables.is_array() ? consumables : Json::array()) {
        if (consumable.is_object() && jsonText(consumable.value("specification_id", Json())) == specification)
            return ApiReply::ok(consumable);
    }
    return ApiReply::ok();
}

// Publishes into the gallery: a body with an "id" already in the gallery replaces that template, any other
// is added with a new id. Its "tag_list" becomes the "features" the query filters on.
// Whether the user's rights list the publishing path among its "backend" entries, as the app reads them.
bool mayPublish(const ApiServer &api, const QString &userId)
{
    const Json user = api.user(userId).value_or(Json::object());
    const Json *backend = user.is_object() && user.contains("access") && user.at("access").is_object()
                                  && user.at("access").contains("backend")
                              ? &user.at("access").at("backend")
                              : nullptr;
    if (!backend || !backend->is_array())
        return false;
    return std::any_of(backend->begin(), backend->end(), [](const Json &entry) {
        return entry.is_object() && entry.contains("path") && entry.at("path") == "/api/v1/template/publish";
    });
}

ApiReply publishTemplate(ApiServer &api, const ApiRequest &request)
{
    if (!mayPublish(api, request.userId))
        return ApiReply::failure(1, QStringLiteral("NO_PERMISSION"), QStringLiteral("the user may not publish templates"), 403);
    const Json body = request.json();
    if (!body.is_object() || jsonText(body.value("title", Json())).trimmed().isEmpty())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("title missing"));
    Json gallery = api.sample(QStringLiteral("gallery_templates"), sampleGallery(api));
    if (!gallery.is_array())
        gallery = Json::array();
    Json published = body;
    published["visibility"] = "PUBLIC";
    published["cuid"] = request.userId.toStdString();
    published["utime"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    if (body.contains("tag_list"))
        published["features"] = body.at("tag_list");
    const QString id = jsonText(body.value("id", Json()));
    auto stored = std::find_if(gallery.begin(), gallery.end(),
                               [&](const Json &one) { return !id.isEmpty() && jsonText(one.value("id", Json())) == id; });
    if (stored != gallery.end()) {
        // Another user's template (or one of the server's own samples) is not theirs to replace.
        if (jsonText(stored->value("cuid", Json())) != request.userId)
            return ApiReply::failure(1, QStringLiteral("NO_PERMISSION"), QStringLiteral("the template belongs to another user"), 403);
        published["ctime"] = stored->value("ctime", published["utime"]);
        *stored = published;
    } else {
        published["id"] = QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
        published["ctime"] = published["utime"];
        gallery.push_back(published);
    }
    api.setDocument(QStringLiteral("gallery_templates"), gallery);
    return ApiReply::ok(published);
}

} // namespace

void registerSceneEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/template/query"), queryTemplates);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/classification/tree"), classificationTree);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/tag/list"), tagList);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/specification/consumables"), specificationConsumable);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/template/publish"), publishTemplate, ApiServer::Access::user);
}
