// The fonts the catalogue offers for one language, as the editor's font drop-down groups them.
#pragma once

#include "label_document/entity/label_text_font_group.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The group's "locale" is the editor's `group`, its "local_name" the editor's `localizedName`; every font
// is a FontBean.
class FontGroupBean : public LabelTextFontGroup {
public:
    using Json = nlohmann::ordered_json;

    static FontGroupBean fromJson(const Json &json);
    Json toJson() const;

    // The translated "local_name", or of "language_" and the locale when the group has none.
    QString name() const;
};
