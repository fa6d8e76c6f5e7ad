// The record through which a label travels: a server template, a local template file with its database
// row, a print record, an editor tab's template, a remembered fill template, a preset size.
// Keys tell the kind of each field: the server's snake_case, local camelCase, "db_" bookkeeping of the
// local store, and run-time fields that are never written.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/classification_bean.h"
#include "app/bean/consumable_bean.h"
#include "app/bean/template_edition_bean.h"
#include "app/bean/template_metadata_bean.h"
#include "app/bean/template_tag_bean.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class TemplateBean {
public:
    using Json = nlohmann::ordered_json;

    // Never fails on a missing or wrongly typed value; throws NetJsonError for a Base64 text that does
    // not decode, an "editions" or "consumables" entry that is not an object, or a "tag" or
    // "classifications" entry that is neither a text nor an object. A size that means nothing (negative,
    // infinite, not a number) is refused: the field reads as absent.
    static TemplateBean fromJson(const Json &json);
    // fromJson, adding a line naming the key and value of each refused size to `refused`.
    static TemplateBean fromJsonNamingRefused(const Json &json, QStringList &refused);
    // Writes every stored key in the file's order; settles metadata.shape from `type` first.
    Json toJson();
    // The same text without settling metadata.shape.
    Json toJson() const;
    // An independent copy, without the run-time fields (fileData, list flags, editOrigin), locale and
    // imagesStrings.
    TemplateBean copyNew() const;

    bool isPublic() const;
    bool isPrivate() const;
    // The file lies inside the application's internal folder.
    bool db_fileInternal() const;
    // The folder of db_filePath; empty for an empty path.
    QString db_fileDir() const;
    // shape and metadata.shape from type: 1 is a circle.
    void typeToShape();
    // Whether the template counts as saved to the cloud.
    bool isSaveNet() const;

    QString db_id;
    qint64 db_ctimestamp = 0;
    QString db_ctime;
    // 1 for a local template document file.
    qint64 db_local = 0;
    // 0 not saved to the cloud, 1 being saved, 2 saved.
    qint64 db_saveNet = 0;
    qint64 db_saveNetErrorTimes = 0;
    QString db_filePath;
    QString db_fileBookmark;
    QString id;
    QString ctime;
    QString utime;
    QString cuid;
    QString cuname;
    QString app;
    QString locale;
    QString title;
    QString description;
    qint64 rnk = 0;
    QString state;
    // "PUBLIC" or "PRIVATE".
    QString visibility;
    QList<TemplateEditionBean> editions;
    // Read from "tag", written as "tags".
    QList<TemplateTagBean> tags;
    QList<ClassificationBean> classifications;
    TemplateMetadataBean metadata;
    // 1 when the label has variable links.
    qint64 customized = 0;
    QString variables;
    QList<ConsumableBean> consumables;
    double width = 0;
    double height = 0;
    // 0 rectangle, 1 circle.
    qint64 type = 0;
    QString shape;
    QString cover;
    QString link;
    std::optional<QString> printTime;
    qint64 quarterTurns = 0;
    QString specification_id;
    bool saveNetAgain = false;
    qint64 column_count = 1;
    double column_gap = 2;
    QString shape_id;
    QString background_color;
    QString background;
    qint64 background_quarterTurns = 0;
    std::optional<QByteArray> backgroundData;
    QString backgroundDataString;
    std::optional<QByteArray> editCoverData;
    QString editCoverDataString;
    std::optional<QByteArray> printData;
    QString printDataString;
    // The label document JSON text, as UTF-8: a label of pictures is mostly this text, which as UTF-16 would
    // take twice the file's size.
    std::optional<QByteArray> editJsonString;
    QString tagsString;
    QString classificationsString;
    // Page images of a PDF print record.
    std::optional<QList<QByteArray>> images;
    QStringList imagesStrings;
    QString displayTime;
    bool localFileError = false;
    bool listSelected = false;
    bool printRecord = false;
    // 0 a label template, 1 a PDF print.
    qint64 sourceType = 0;
    bool moreMenuOpen = false;
    qint64 openTime = 0;
    AppFun fun = AppFun::other;
    std::optional<QByteArray> fileData;
    // 1 on the copy sent when an editor tab closes, 2 on a template the fill page sent to the editor.
    std::optional<qint64> editOrigin;
    QString features;
    QString labels;
    bool hasRed = false;
    // The members of the template document file this version does not know (a JSON object's text), written
    // back as they were read; never written otherwise.
    QByteArray fileKeptMembers;
};
