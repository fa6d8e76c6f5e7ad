#include "app/bean/template_bean.h"

#include "app/bean/bean_json.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/time_util.h"

#include <QUtf8StringView>

#include <cmath>

namespace {

using Json = TemplateBean::Json;

const QString kRectangle = QStringLiteral("RECTANGLE");
const QString kCircle = QStringLiteral("CIRCLE");

QByteArray decodeBase64(const QString &text, const char *key)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns characters outside Latin-1 into "?", which the decoder refuses as well; a length
    // one past a group of four is no Base64 at all, though the decoder lets it pass.
    if (!decoded || text.size() % 4 == 1)
        throw NetJsonError(std::string("\"") + key + "\" is not Base64");
    return *decoded;
}

// The Base64 text under key kept as read, and its bytes when it is not empty.
void readBytes(const Json &json, const char *key, QString &text, std::optional<QByteArray> &bytes)
{
    text = NetJsonExtension::getString(json, key);
    if (!text.isEmpty())
        bytes = decodeBase64(text, key);
}

// A text under key as UTF-8, taken from the JSON text as it is; a number reads as its text, as getString reads it.
QByteArray utf8Text(const Json &json, const char *key)
{
    const auto found = json.find(key);
    if (found != json.end() && found->is_string()) {
        const std::string &text = found->get_ref<const std::string &>();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    return NetJsonExtension::getString(json, key).toUtf8();
}

// The text as a JSON value; bytes that are not UTF-8 are written as a text made of them would be.
Json utf8TextOrNull(const std::optional<QByteArray> &text)
{
    if (!text)
        return nullptr;
    if (QUtf8StringView(*text).isValidUtf8())
        return text->toStdString();
    return QString::fromUtf8(*text).toStdString();
}

Json bytesOrNull(const std::optional<QByteArray> &bytes)
{
    return bytes ? Json(bytes->toBase64().toStdString()) : Json(nullptr);
}

AppFun funOfSourceType(qint64 sourceType)
{
    switch (sourceType) {
    case 0: return AppFun::template_;
    case 1: return AppFun::pdf;
    case 2: return AppFun::image;
    case 3: return AppFun::fill;
    case 4: return AppFun::scan_gun;
    default: return AppFun::other;
    }
}

// Names joined with ",", a separator only once the text so far is not empty.
template <typename List, typename Name>
QString joinNames(const List &list, Name name)
{
    QString text;
    for (const auto &entry : list) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += name(entry);
    }
    return text;
}

// Server answers give tags and classifications either as records or as plain texts.
template <typename Bean>
Bean textOrRecord(const Json &entry, const char *what, QString Bean::*textField)
{
    if (entry.is_string()) {
        Bean bean;
        bean.*textField = QString::fromStdString(entry.get<std::string>());
        return bean;
    }
    if (!entry.is_object())
        throw NetJsonError(std::string("a \"") + what + "\" entry is neither a text nor an object");
    return Bean::fromJson(entry);
}

// A label side in millimetres; 0 (absent) for a value that cannot be one, which `refused` then names.
double sizeSide(double value, const char *key, QStringList &refused)
{
    if (std::isfinite(value) && value >= 0)
        return value;
    refused.append(QStringLiteral("%1 %2 is refused: a size is a finite number of millimetres, 0 or more")
                        .arg(QLatin1String(key))
                        .arg(value));
    return 0;
}

QString shapeOfType(qint64 type)
{
    return type != 0 ? kCircle : kRectangle;
}

} // namespace

TemplateBean TemplateBean::fromJson(const Json &json)
{
    QStringList refused;
    return fromJsonNamingRefused(json, refused);
}

TemplateBean TemplateBean::fromJsonNamingRefused(const Json &json, QStringList &refused)
{
    using R = NetJsonExtension;
    NetJson::requireObject(json, "template");
    TemplateBean t;
    t.db_id = R::getString(json, "db_id");
    t.db_ctimestamp = R::getInt(json, "db_ctimestamp");
    t.db_ctime = R::getString(json, "db_ctime");
    t.db_local = R::getInt(json, "db_local");
    t.db_saveNet = R::getInt(json, "db_saveNet");
    t.db_saveNetErrorTimes = R::getInt(json, "db_saveNetErrorTimes");
    t.db_filePath = R::getString(json, "db_filePath");
    t.db_fileBookmark = R::getString(json, "db_fileBookmark");
    t.id = R::getString(json, "id");
    t.ctime = R::getString(json, "ctime");
    t.utime = R::getNullableString(json, "utime", t.ctime).value_or(QString());
    t.cuid = R::getString(json, "cuid");
    t.cuname = R::getString(json, "cuname");
    t.app = R::getString(json, "app");
    t.locale = R::getString(json, "locale");
    t.title = R::getString(json, "title");
    t.description = R::getString(json, "description");
    t.rnk = R::getInt(json, "rnk");
    t.state = R::getString(json, "state");
    t.visibility = R::getString(json, "visibility");
    t.cover = R::getString(json, "cover");
    t.link = R::getString(json, "link");
    t.customized = R::getInt(json, "customized");
    t.variables = R::getString(json, "variables");
    t.type = R::getInt(json, "type");
    t.width = sizeSide(R::getDouble(json, "width"), "width", refused);
    t.height = sizeSide(R::getDouble(json, "height"), "height", refused);
    t.background = R::getString(json, "background");
    t.shape = R::getString(json, "shape");
    t.printTime = R::getString(json, "print_time");
    t.specification_id = R::getString(json, "specification_id");
    t.column_count = R::getNullableInt(json, "column_count", 1).value_or(1);
    t.column_gap = R::getNullableDouble(json, "column_gap", 2).value_or(2);
    t.quarterTurns = R::getInt(json, "quarterTurns");
    t.shape_id = R::getString(json, "shape_id");
    t.background_color = R::getString(json, "background_color");
    t.background_quarterTurns = R::getInt(json, "background_quarterTurns");

    readBytes(json, "backgroundDataString", t.backgroundDataString, t.backgroundData);
    readBytes(json, "editCoverDataString", t.editCoverDataString, t.editCoverData);
    readBytes(json, "printDataString", t.printDataString, t.printData);

    t.imagesStrings = R::getStringList(json, "imagesStrings");
    if (!t.imagesStrings.isEmpty()) {
        QList<QByteArray> images;
        for (const QString &text : std::as_const(t.imagesStrings))
            images.append(decodeBase64(text, "imagesStrings"));
        t.images = images;
    }

    t.editJsonString = utf8Text(json, "editJsonString");
    t.tagsString = R::getString(json, "tagsString");
    t.classificationsString = R::getString(json, "classificationsString");
    t.localFileError = R::getBool(json, "localFileError");
    t.printRecord = R::getBool(json, "printRecord");

    t.sourceType = R::getInt(json, "sourceType");
    t.fun = funOfSourceType(t.sourceType);
    t.displayTime = TimeUtil::changeUtcStrToLocalStr(t.utime);

    t.editions = R::getList(json, "editions", &TemplateEditionBean::fromJson);
    t.tags = R::getList(json, "tag",
                        [](const Json &entry) { return textOrRecord(entry, "tag", &TemplateTagBean::name); });
    t.classifications = R::getList(json, "classifications", [](const Json &entry) {
        return textOrRecord(entry, "classifications", &ClassificationBean::id);
    });

    t.metadata = TemplateMetadataBean::fromJson(R::getJsonObject(json, "metadata"));
    if (!t.metadata.specification_id.isEmpty())
        t.specification_id = t.metadata.specification_id;
    t.consumables = R::getList(json, "consumables", &ConsumableBean::fromJson);
    if (!t.metadata.shape.isEmpty())
        t.shape = t.metadata.shape;
    if (!t.shape.isEmpty())
        t.type = t.shape == kRectangle ? 0 : 1;
    if (!t.metadata.background.isEmpty())
        t.background = t.metadata.background;
    if (t.background_color.isEmpty())
        t.background_color = t.metadata.background_color;
    t.metadata.width = sizeSide(t.metadata.width, "metadata.width", refused);
    t.metadata.height = sizeSide(t.metadata.height, "metadata.height", refused);
    if (t.width == 0 || t.height == 0) {
        t.width = t.metadata.width;
        t.height = t.metadata.height;
    }
    if (!t.metadata.id.isEmpty()) {
        t.column_count = t.metadata.column_count;
        t.column_gap = t.metadata.column_gap;
    }
    if (!t.editions.isEmpty()) {
        if (t.cover.isEmpty())
            t.cover = t.editions.first().cover;
        if (t.link.isEmpty())
            t.link = t.editions.first().link;
    }
    t.features = R::getString(json, "features");
    t.labels = R::getString(json, "labels");
    return t;
}

Json TemplateBean::toJson()
{
    metadata.shape = shapeOfType(type);
    return std::as_const(*this).toJson();
}

Json TemplateBean::toJson() const
{
    using bean_json::text;
    const QString writtenShape = shapeOfType(type);
    TemplateMetadataBean writtenMetadata = metadata;
    writtenMetadata.shape = writtenShape;

    Json json = Json::object();
    json["db_id"] = text(db_id);
    json["db_ctimestamp"] = db_ctimestamp;
    json["db_ctime"] = text(db_ctime);
    json["db_local"] = db_local;
    json["db_saveNet"] = db_saveNet;
    json["db_saveNetErrorTimes"] = db_saveNetErrorTimes;
    json["db_filePath"] = text(db_filePath);
    json["db_fileBookmark"] = text(db_fileBookmark);
    json["id"] = text(id);
    json["ctime"] = text(ctime);
    json["cuid"] = text(cuid);
    json["cuname"] = text(cuname);
    json["app"] = text(app);
    json["locale"] = text(locale);
    json["title"] = text(title);
    json["description"] = text(description);
    json["rnk"] = rnk;
    json["state"] = text(state);
    json["visibility"] = text(visibility);
    json["cover"] = text(cover);
    json["link"] = text(link);
    json["customized"] = customized;
    json["variables"] = text(variables);
    json["type"] = type;
    json["width"] = width;
    json["height"] = height;
    json["background"] = text(background);
    json["shape"] = text(writtenShape);
    json["tags"] = bean_json::records(tags);
    json["editions"] = bean_json::records(editions);
    json["classifications"] = bean_json::records(classifications);
    json["metadata"] = writtenMetadata.toJson();
    json["consumables"] = bean_json::records(consumables);
    json["print_time"] = text(printTime);
    json["quarterTurns"] = quarterTurns;
    json["specification_id"] = text(specification_id);
    json["column_count"] = column_count;
    json["column_gap"] = column_gap;
    json["shape_id"] = text(shape_id);
    json["background_color"] = text(background_color);
    json["background_quarterTurns"] = background_quarterTurns;
    json["localFileError"] = localFileError;
    json["printRecord"] = printRecord;
    json["sourceType"] = sourceType;
    json["backgroundDataString"] = bytesOrNull(backgroundData);
    json["editCoverDataString"] = bytesOrNull(editCoverData);
    json["printDataString"] = bytesOrNull(printData);
    if (images) {
        Json list = Json::array();
        for (const QByteArray &image : *images)
            list.push_back(image.toBase64().toStdString());
        json["imagesStrings"] = list;
    } else {
        json["imagesStrings"] = nullptr;
    }
    json["editJsonString"] = utf8TextOrNull(editJsonString);
    json["tagsString"] =
        text(tags.isEmpty() ? tagsString : joinNames(tags, [](const TemplateTagBean &tag) { return tag.name; }));
    json["classificationsString"] =
        text(joinNames(classifications, [](const ClassificationBean &node) { return node.id; }));
    json["features"] = text(features);
    json["labels"] = text(labels);
    return json;
}

TemplateBean TemplateBean::copyNew() const
{
    TemplateBean copy = *this;
    copy.editions.clear();
    for (const TemplateEditionBean &edition : editions)
        copy.editions.append(edition.copyNew());
    copy.classifications.clear();
    for (const ClassificationBean &node : classifications)
        copy.classifications.append(node.copyNew());
    copy.metadata = metadata.copyNew();
    copy.fileData.reset();
    copy.locale.clear();
    copy.imagesStrings.clear();
    copy.listSelected = false;
    copy.moreMenuOpen = false;
    copy.editOrigin.reset();
    return copy;
}

bool TemplateBean::isPublic() const
{
    return visibility == QLatin1String("PUBLIC");
}

bool TemplateBean::isPrivate() const
{
    return !isPublic();
}

bool TemplateBean::db_fileInternal() const
{
    return CacheHelper::internalFilePath(db_filePath);
}

QString TemplateBean::db_fileDir() const
{
    return CacheHelper::fileDirname(db_filePath);
}

void TemplateBean::typeToShape()
{
    shape = shapeOfType(type);
    metadata.shape = shape;
}

bool TemplateBean::isSaveNet() const
{
    if (!db_id.isEmpty() && db_local == 1)
        return db_saveNet == 2 && !id.isEmpty();
    return (!id.isEmpty() && !isPublic()) || isPublic();
}
