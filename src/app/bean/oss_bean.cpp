#include "app/bean/oss_bean.h"

#include "app/bean/bean_json.h"

OssBean OssBean::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    NetJson::requireObject(json, "upload ticket");
    OssBean bean;
    bean.bucket = R::getString(json, "bucket");
    bean.endpoint = R::getString(json, "endpoint");
    bean.key = R::getString(json, "key");
    const Json presigned = R::getJsonObject(json, "presigned");
    for (const auto &[name, value] : presigned.items())
        bean.presigned.append({QString::fromStdString(name), R::elementText(value)});
    bean.prefix = R::getString(json, "prefix");
    return bean;
}
