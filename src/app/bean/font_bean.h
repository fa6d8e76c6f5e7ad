// A downloadable or system font of the font catalogue, as the editor's font drop-down lists it.
#pragma once

#include "label_document/entity/label_text_font_group.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class FontBean : public LabelTextFontListItem {
public:
    using Json = nlohmann::ordered_json;

    // The family is the id and the download address the link; the file is the link's last segment,
    // except for a system font, which has no file of ours.
    FontBean(QString coverChosen, QString coverDownloaded, QString coverNormal, QString id, bool isSystem,
             QString link, QString name, std::optional<QString> locale = {});

    static FontBean fromJson(const Json &json);
    // A font installed on this machine, named in the user's language where it has such a name.
    static FontBean fromSystem(const QString &family, const std::optional<QString> &localName,
                               const QString &englishName);
    Json toJson() const override;

    // The download address as received.
    QString link;
};
