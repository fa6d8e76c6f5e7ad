/*
 * Reads, writes and copies category trees. The table covers the plain members of a node, while
 * fromJson, toJson and copyNew handle the children by recursion, which ends at a node without
 * children, so the call depth follows the depth of the tree.
 */
#include "app/bean/classification_bean.h"

#include "app/bean/bean_fields.h"

namespace {

constexpr bean_json::Field<ClassificationBean> classificationFields[] = {
    {"id", &ClassificationBean::id},         {"ctime", &ClassificationBean::ctime},   {"cuid", &ClassificationBean::cuid},         {"cuname", &ClassificationBean::cuname},
    {"app", &ClassificationBean::app},       {"locale", &ClassificationBean::locale}, {"name", &ClassificationBean::name},         {"parent", &ClassificationBean::parent},
    {"state", &ClassificationBean::state},   {"is_industry", &ClassificationBean::is_industry}, {"seq", &ClassificationBean::seq},
};

} // namespace

ClassificationBean ClassificationBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "classification");
    ClassificationBean bean;
    bean_json::readFields<ClassificationBean>(json, bean, classificationFields);
    bean.children = NetJsonExtension::getList(json, "children", &ClassificationBean::fromJson);
    return bean;
}

ClassificationBean::Json ClassificationBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<ClassificationBean>(json, *this, classificationFields);
    json["children"] = bean_json::records(children);
    return json;
}

ClassificationBean ClassificationBean::copyNew() const
{
    ClassificationBean copy = *this;
    // The copy starts with the whole list, so without this each child would appear twice. The loop
    // reads this node's own children, which the clearing leaves alone.
    copy.children.clear();
    for (const ClassificationBean &child : children)
        copy.children.append(child.copyNew());
    return copy;
}
