#include "app/bean/doc_page_bean.h"

#include "app/bean/bean_json.h"

DocPageBean DocPageBean::fromJson(const Json &json)
{
    using J = NetJsonExtension;
    DocPageBean bean;
    bean.page = J::getInt(json, "page");
    bean.page_size = J::getInt(json, "page_size");
    bean.total_row = J::getInt(json, "total_row");
    bean.total_page = J::getInt(json, "total_page");
    bean.list = J::getList(json, "list", [](const Json &entry) {
        NetJson::requireObject(entry, "document list entry");
        return DocBean::fromJson(entry);
    });
    return bean;
}

DocPageBean::Json DocPageBean::toJson() const
{
    return {{"page", page},
            {"page_size", page_size},
            {"total_row", total_row},
            {"total_page", total_page},
            {"list", bean_json::records(list)}};
}
