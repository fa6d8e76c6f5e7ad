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

constexpr const char *sampleDocumentPath = "/gallery-documents/";

// One public template of the sample catalogue: its cover's words (heading, the large line, the barcode's
// content) are also its label's, so what the gallery shows is what the editor opens.
struct GallerySample {
    const char *title;
    const char *classification;
    double width;
    double height;
    const char *cover;
    const char *heading;
    const char *line;
    const char *code;
};

constexpr GallerySample gallerySamples[] = {
    {"Bread price tag", "s-food-bakery", 40, 30, "cover_bread", "Sourdough loaf", "3.20", "4006381333931"},
    {"Cake box label", "s-food-bakery", 60, 40, "cover_cake", "Lemon cake", "12.90", "4006381333948"},
    {"Storage box", "s-home", 50, 30, "cover_box", "Winter clothes", "Box 4", "BOX-0004"},
    {"Spice jar", "s-home", 30, 30, "cover_spice", "Paprika", "40 g", "4006381333955"},
};

Json nodeFrame(const char *id, const char *code, double x, double y, double width, double height)
{
    return {{"size", {{"width", width}, {"height", height}}},
            {"offset", {{"x", x}, {"y", y}}},
            {"quarter_turns", nullptr},
            {"label", nullptr},
            {"allow_resize", true},
            {"allow_move", true},
            {"clip_behavior", "none"},
            {"ratio_box", false},
            {"value", nullptr},
            {"lock", false},
            {"id", id},
            {"angle", 0.0},
            {"version", "004"},
            {"device", "windows"},
            {"code", code},
            {"color", 4278190080u},
            {"refkey", nullptr},
            {"serial", nullptr},
            {"variable", nullptr},
            {"var_value", nullptr},
            {"is_link_variable", false}};
}

Json textNode(const char *id, const char *text, double y, double width, double height, double fontSize)
{
    Json node = nodeFrame(id, "text", width * 0.04, y, width * 0.92, height);
    node.update(Json{{"font_size", fontSize},
                     {"decoration", "none"},
                     {"italic", false},
                     {"bold", true},
                     {"text", text},
                     {"reverse", false},
                     {"text_color", 4278190080u},
                     {"background_color", 0},
                     {"decoration_color", 4278190080u},
                     {"reverse_text_color", 4294967295u},
                     {"reverse_background_color", 4278190080u},
                     {"reverse_decoration_color", 4294967295u},
                     {"text_align", "center"},
                     {"text_style_height", 0.2},
                     {"text_style_letter_spacing", 0.0},
                     {"lv_font_family", nullptr},
                     {"text_axis", "horizontal"},
                     {"transform_scale", 1.0},
                     {"transform_scale_x", 1.0},
                     {"transform_scale_y", 1.0},
                     {"variable_visible", false}});
    return node;
}

Json barcodeNode(const char *content, double x, double y, double width, double height, double fontHeight)
{
    Json node = nodeFrame("code", "barcode", x, y, width, height);
    node["ratio_box"] = true;
    node.update(Json{{"type", "Code128"},
                     {"content", content},
                     {"visible_text", true},
                     {"font_height", fontHeight},
                     {"lv_font_family", nullptr},
                     {"lv_type", {{"type", "Code128"}, {"name", "CODE128"}, {"max_length", 80}, {"min_length", nullptr}}},
                     {"text_position", "bottom"},
                     {"text_align", "center"},
                     {"date_type", "regular"},
                     {"date_format", "yyyy-MM-dd"},
                     {"time_format", "HH:mm:ss"},
                     {"background_color", 4294967295u},
                     {"offset_time", Json::array({0, 0, 0, 0, 0, 0})},
                     {"interval", 1},
                     {"serial_index", 0},
                     {"prefix", nullptr},
                     {"suffix", nullptr},
                     {"text_bold", false},
                     {"content_type", "string"},
                     {"date_time", nullptr},
                     {"text_decoration", "none"},
                     {"serial_type", "radix_10"}});
    return node;
}

// The label document of a sample: the heading on top, the large line in the middle, the barcode below, laid
// out by the label's size in the document's points (its scale per millimetre).
Json sampleDocument(const GallerySample &sample)
{
    constexpr double scale = 3.0;
    const double w = sample.width * scale;
    const double h = sample.height * scale;
    const Json schema = {{"size", {{"width", w}, {"height", h}}},
                         {"scale", scale},
                         {"circular", false},
                         {"quarter_turns", 0},
                         {"background_image", nullptr},
                         {"background_color", 4294967295u},
                         {"version", "004"},
                         {"device", "windows"},
                         {"column_count", 1},
                         {"column_spacing", 2.0},
                         {"template_shape_id", nullptr},
                         {"title", sample.title},
                         {"variable_links", Json::array()},
                         {"excel", nullptr}};
    return {{"schema", schema},
            {"templates", Json::array({textNode("heading", sample.heading, h * 0.04, w, h * 0.2, h * 0.11),
                                       textNode("line", sample.line, h * 0.26, w, h * 0.32, h * 0.2),
                                       barcodeNode(sample.code, w * 0.15, h * 0.62, w * 0.7, h * 0.34, h * 0.07)})}};
}

QString sampleDocumentAddress(const ApiServer &api, int number)
{
    return api.origin() + QLatin1String(sampleDocumentPath) + QStringLiteral("gallery-%1.json").arg(number);
}

// A few public templates in the sample catalogue's classifications, with covers drawn by this server and
// their label documents served by it (the editor opens a gallery template from its "link"), so a fresh
// server's gallery shows some that open as they look.
Json sampleGallery(const ApiServer &api)
{
    Json list = Json::array();
    int number = 0;
    for (const GallerySample &sample : gallerySamples) {
        ++number;
        list.push_back({{"id", "gallery-" + std::to_string(number)},
                        {"title", sample.title},
                        {"cover", pictureAddress(api, QString::fromLatin1(sample.cover)).toStdString()},
                        {"link", sampleDocumentAddress(api, number).toStdString()},
                        {"visibility", "PUBLIC"},
                        {"classifications", Json::array({sample.classification})},
                        {"metadata", {{"width", sample.width}, {"height", sample.height}}}});
    }
    return list;
}

// GET "/gallery-documents/gallery-<n>.json": the label document of the n-th sample.
ApiReply serveSampleDocument(ApiServer &, const ApiRequest &request)
{
    const QString name = request.path.mid(int(qstrlen(sampleDocumentPath)));
    int number = 0;
    for (const GallerySample &sample : gallerySamples) {
        if (name == QStringLiteral("gallery-%1.json").arg(++number))
            return ApiReply::bytes(200, QByteArray::fromStdString(sampleDocument(sample).dump()), "application/json");
    }
    return ApiReply::bytes(404, "no such document", "text/plain");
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
    const Json gallery = galleryTemplates(api);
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

ApiServer::Json galleryTemplates(const ApiServer &api)
{
    return api.sample(QStringLiteral("gallery_templates"), sampleGallery(api));
}

void registerSceneEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/template/query"), queryTemplates);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/classification/tree"), classificationTree);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/tag/list"), tagList);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/specification/consumables"), specificationConsumable);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/template/publish"), publishTemplate, ApiServer::Access::user);
    server.route(QStringLiteral("GET"), QLatin1String(sampleDocumentPath) + QStringLiteral("*"), serveSampleDocument);
}
