// The host's font list for the font drop-down: fonts grouped by language, with their cover pictures.
#pragma once

#include "ostrel/lv_font_family.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One font of the drop-down. The host's own font record may extend it.
class LabelTextFontListItem : public LvFontFamily {
public:
    using LvFontFamily::LvFontFamily;

    // Fonts are told apart by family name.
    QString id() const { return fontFamily; }

    QString imageUrl;           // cover picture while the font is missing
    QString downloadedImageUrl; // cover picture once the font is on disk
    QString chosenImageUrl;     // cover picture of the current font
};

using LabelTextFontItemPtr = std::shared_ptr<LabelTextFontListItem>;

struct LabelTextFontGroup {
    // A language code such as "zh_CN".
    QString group;
    // The host's localised name of the group; none shows the translation of "language_" + group.
    std::optional<QString> localizedName = {};
    QList<LabelTextFontItemPtr> fonts = {};
};

// The host hands the same list object again while nothing changed, so the drop-down can tell a new list
// by identity alone.
using LabelTextFontGroupList = std::shared_ptr<const QList<LabelTextFontGroup>>;

// What a font download reports as it runs.
enum class LabelDownLoadState { start, done, fail };
