/*
 * Converts one language's font group between catalogue JSON and the editor's group record, and
 * looks up its display name. Fonts are read as FontBean but kept behind the editor's item pointer,
 * so writing relies on the virtual toJson.
 */
#include "app/bean/font_group_bean.h"

#include "app/bean/bean_json.h"
#include "app/bean/font_bean.h"
#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

FontGroupBean FontGroupBean::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    NetJson::requireObject(json, "font group");
    FontGroupBean bean;
    bean.group = R::getString(json, "locale");
    // Without the stated return type the lambda would yield a FontBean pointer, not the item
    // pointer that fonts holds.
    bean.fonts = R::getList(json, "fonts", [](const Json &font) -> LabelTextFontItemPtr {
        return std::make_shared<FontBean>(FontBean::fromJson(font));
    });
    bean.localizedName = R::getNullableString(json, "local_name");
    return bean;
}

FontGroupBean::Json FontGroupBean::toJson() const
{
    Json json = Json::object();
    json["locale"] = bean_json::text(group);
    Json fontList = Json::array();
    for (const LabelTextFontItemPtr &font : fonts)
        fontList.push_back(font->toJson());
    json["fonts"] = fontList;
    json["local_name"] = bean_json::text(localizedName);
    return json;
}

QString FontGroupBean::name() const
{
    // With group "de" and no localizedName the key looked up is "language_de".
    return AppTranslation::text(localizedName.value_or(QStringLiteral("language_") + group), LocaleUtil::getLocaleCode());
}
