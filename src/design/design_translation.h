// Keyed text lookup for the control kit; a key without a translation shows as the key itself.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class DesignTranslation {
public:
    using Lookup = std::function<std::optional<QString>(const QString &key)>;

    // The application installs its translation tables here; without one every key shows as itself.
    static void install(Lookup lookup);
    static QString tr(const QString &key);
    // Screens name their keys as literals; this spares each of them a conversion helper of its own.
    static QString tr(const char *key) { return tr(QString::fromLatin1(key)); }

    // Keys of the kit's own default labels.
    static constexpr const char *kSure = "generic_sure";
    static constexpr const char *kCancel = "generic_cancel";
    static constexpr const char *kTip = "generic_tip";
    static constexpr const char *kChoose = "hint_choose";
    static constexpr const char *kCopy = "shortcut_copy";
    static constexpr const char *kSelectAll = "shortcut_select_all";
};
