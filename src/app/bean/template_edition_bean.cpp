/*
 * Converts an edition record to and from JSON through one table that pairs each member name with
 * its field, so both directions cover the same nine texts.
 */
#include "app/bean/template_edition_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<TemplateEditionBean> templateEditionFields[] = {
    {"id", &TemplateEditionBean::id},
    {"ctime", &TemplateEditionBean::ctime},
    {"cuid", &TemplateEditionBean::cuid},
    {"cuname", &TemplateEditionBean::cuname},
    {"template_id", &TemplateEditionBean::template_id},
    {"vn", &TemplateEditionBean::vn},
    {"cover", &TemplateEditionBean::cover},
    {"link", &TemplateEditionBean::link},
    {"remark", &TemplateEditionBean::remark},
};

} // namespace

TemplateEditionBean TemplateEditionBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<TemplateEditionBean>(json, "template edition", templateEditionFields);
}

TemplateEditionBean::Json TemplateEditionBean::toJson() const
{
    return bean_json::writeTextRecord<TemplateEditionBean>(*this, templateEditionFields);
}

TemplateEditionBean TemplateEditionBean::copyNew() const
{
    TemplateEditionBean copy = *this;
    // The other eight fields, id included, stay as they were, so the copy of a record that had a
    // remark no longer compares equal to it.
    copy.remark.clear();
    return copy;
}
