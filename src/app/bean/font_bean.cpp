/*
 * Builds a font entry for the editor's drop-down from catalogue JSON or from an installed family,
 * and writes it back to JSON. Both factories go through the one constructor, which derives the
 * file name from the link.
 */
#include "app/bean/font_bean.h"

#include "app/bean/bean_json.h"

// The base is initialised before the link member, and link is used several times, so it is copied
// and not moved. A link ending in "a/b.ttf" gives the file "b.ttf"; one without a slash is taken
// whole.
FontBean::FontBean(QString coverChosen, QString coverDownloaded, QString coverNormal, QString id, bool isSystem,
                   QString link, QString name, std::optional<QString> locale)
    : LabelTextFontListItem(id, std::move(name),
                            isSystem ? std::nullopt : std::optional<QString>(link.section(QLatin1Char('/'), -1)),
                            link, std::move(locale), isSystem),
      link(link)
{
    // The covers belong to the base class, so they can only be assigned in the body, not in the
    // initialiser list.
    imageUrl = std::move(coverNormal);
    downloadedImageUrl = std::move(coverDownloaded);
    chosenImageUrl = std::move(coverChosen);
}

FontBean FontBean::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    NetJson::requireObject(json, "font");
    return FontBean(R::getString(json, "cover_chosen"), R::getString(json, "cover_downloaded"),
                    R::getString(json, "cover_normal"), R::getString(json, "id"), R::getBool(json, "is_system"),
                    R::getString(json, "link"), R::getString(json, "name"), R::getString(json, "locale"));
}

FontBean FontBean::fromSystem(const QString &family, const std::optional<QString> &localName,
                              const QString &englishName)
{
    // Covers and link stay empty. A localName that holds a value wins over englishName, even if
    // that value is empty.
    return FontBean({}, {}, {}, family, true, {}, localName.value_or(englishName));
}

FontBean::Json FontBean::toJson() const
{
    // The editor's own keys come first; "locale" stays where they put it.
    Json json = LabelTextFontListItem::toJson();
    json["link"] = bean_json::text(link);
    json["id"] = bean_json::text(id());
    json["cover_normal"] = bean_json::text(imageUrl);
    json["cover_downloaded"] = bean_json::text(downloadedImageUrl);
    json["cover_chosen"] = bean_json::text(chosenImageUrl);
    return json;
}
