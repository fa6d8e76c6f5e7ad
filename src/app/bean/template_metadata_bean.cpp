/*
 * Reads and writes a label's metadata through one field table that serves texts and numbers in
 * both directions. Reading starts from a bean that already holds its defaults and lets the table
 * put the JSON's values over them.
 */
#include "app/bean/template_metadata_bean.h"

#include "app/bean/bean_fields.h"

namespace {

constexpr bean_json::Field<TemplateMetadataBean> metadataFields[] = {
    {"id", &TemplateMetadataBean::id},
    {"ctime", &TemplateMetadataBean::ctime},
    {"cuid", &TemplateMetadataBean::cuid},
    {"cuname", &TemplateMetadataBean::cuname},
    {"specification_id", &TemplateMetadataBean::specification_id},
    {"shape", &TemplateMetadataBean::shape},
    {"background", &TemplateMetadataBean::background},
    {"width", &TemplateMetadataBean::width},
    {"height", &TemplateMetadataBean::height},
    {"background_color", &TemplateMetadataBean::background_color},
    {"column_count", &TemplateMetadataBean::column_count},
    {"column_gap", &TemplateMetadataBean::column_gap},
};

constexpr double kReadColumnGap = 2;

} // namespace

TemplateMetadataBean TemplateMetadataBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "metadata");
    TemplateMetadataBean bean;
    // Has to come before readFields, which leaves a field as it stands when its member is absent;
    // set afterwards, it would overwrite a gap the JSON did give.
    bean.column_gap = kReadColumnGap;
    bean_json::readFields<TemplateMetadataBean>(json, bean, metadataFields);
    return bean;
}

TemplateMetadataBean::Json TemplateMetadataBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<TemplateMetadataBean>(json, *this, metadataFields);
    return json;
}

TemplateMetadataBean TemplateMetadataBean::copyNew() const
{
    return *this;
}
