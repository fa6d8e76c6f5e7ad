/*
 * Maps translated error texts between JSON and records: one language object plus a list of texts.
 * Tables pair each JSON key with a member, and the same table drives reading and writing, so the
 * two directions cannot drift apart. ErrLocaleBean has no table of its own and hands its two parts
 * to LocaleBean and I18nsBean.
 */
#include "app/bean/err_locale_bean.h"

#include "app/bean/bean_fields.h"

namespace {

using L = LocaleBean;
using I = I18nsBean;

// Takes the general Field type, not TextField, because def is a qint64 among the texts.
constexpr bean_json::Field<L> localeFields[] = {
    {"code", &L::code}, {"name", &L::name}, {"language", &L::language}, {"def", &L::def}};

constexpr bean_json::TextField<I> i18nFields[] = {
    {"id", &I::id},       {"ctime", &I::ctime}, {"app", &I::app},   {"locale", &I::locale}, {"name", &I::name},
    {"value", &I::value}, {"uqid", &I::uqid},   {"cuid", &I::cuid}, {"cuname", &I::cuname}};

} // namespace

LocaleBean LocaleBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "language");
    LocaleBean bean;
    bean_json::readFields<L>(json, bean, localeFields);
    return bean;
}

LocaleBean::Json LocaleBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<L>(json, *this, localeFields);
    return json;
}

I18nsBean I18nsBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<I>(json, "translated text", i18nFields);
}

I18nsBean::Json I18nsBean::toJson() const
{
    return bean_json::writeTextRecord<I>(*this, i18nFields);
}

ErrLocaleBean ErrLocaleBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "error texts");
    ErrLocaleBean bean;
    bean.locale = LocaleBean::fromJson(NetJsonExtension::getJsonObject(json, "locale"));
    // I18nsBean::fromJson reads each element, so a change to i18nFields reaches the cached list
    // too.
    bean.i18ns = NetJsonExtension::getList(json, "i18ns", &I18nsBean::fromJson);
    return bean;
}

ErrLocaleBean::Json ErrLocaleBean::toJson() const
{
    Json json = Json::object();
    json["locale"] = locale.toJson();
    json["i18ns"] = bean_json::records(i18ns);
    return json;
}
