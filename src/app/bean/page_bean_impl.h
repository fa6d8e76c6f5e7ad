// The reader and writer of PageBean, for the one .cpp file that instantiates each kind of page.
#pragma once

#include "app/bean/bean_json.h"
#include "app/bean/page_bean.h"

template <typename Record>
PageBean<Record> PageBean<Record>::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    NetJson::requireObject(json, "page");
    PageBean bean;
    bean.page = R::getInt(json, "page");
    bean.page_size = R::getInt(json, "page_size");
    bean.total_row = R::getInt(json, "total_row");
    bean.total_page = R::getInt(json, "total_page");
    bean.list = R::getList(json, "list", [](const Json &entry) {
        NetJson::requireObject(entry, "list entry");
        return Record::fromJson(entry);
    });
    return bean;
}

template <typename Record>
typename PageBean<Record>::Json PageBean<Record>::toJson() const
{
    Json json = Json::object();
    json["page"] = page;
    json["page_size"] = page_size;
    json["total_row"] = total_row;
    json["total_page"] = total_page;
    json["list"] = bean_json::records(list);
    return json;
}
