/*
 * Converts a template tag to and from JSON through one table of its seven texts. A field added to
 * the class also needs a row here, or it is neither read nor written.
 */
#include "app/bean/template_tag_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<TemplateTagBean> templateTagFields[] = {
    {"id", &TemplateTagBean::id},
    {"ctime", &TemplateTagBean::ctime},
    {"cuid", &TemplateTagBean::cuid},
    {"cuname", &TemplateTagBean::cuname},
    {"app", &TemplateTagBean::app},
    {"locale", &TemplateTagBean::locale},
    {"name", &TemplateTagBean::name},
};

} // namespace

TemplateTagBean TemplateTagBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<TemplateTagBean>(json, "template tag", templateTagFields);
}

TemplateTagBean::Json TemplateTagBean::toJson() const
{
    return bean_json::writeTextRecord<TemplateTagBean>(*this, templateTagFields);
}

TemplateTagBean TemplateTagBean::copyNew() const
{
    // Nothing is cleared, so the copy keeps the id and compares equal to this tag.
    return *this;
}
