/*
 * Keeps one process-wide lookup function, which install() replaces and tr() consults.
 */
#include "design/design_translation.h"

namespace design_detail {

DesignTranslation::Lookup &installedLookup()
{
    static DesignTranslation::Lookup lookup;
    return lookup;
}

} // namespace design_detail

void DesignTranslation::install(Lookup lookup)
{
    design_detail::installedLookup() = std::move(lookup);
}

QString DesignTranslation::tr(const QString &key)
{
    // An empty function tests false, and a lookup returning nullopt also falls through to the key.
    if (const auto &lookup = design_detail::installedLookup()) {
        if (auto text = lookup(key))
            return *text;
    }
    return key;
}
