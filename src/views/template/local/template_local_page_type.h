// Where a recent-template list is shown; the name travels in the search-bar events so that the home pane
// and the open dialog do not act on each other's bars.
#pragma once

#include <QString>

enum class TemplateLocalPageType { main, open };

inline QString templateLocalPageTypeName(TemplateLocalPageType type)
{
    return type == TemplateLocalPageType::main ? QStringLiteral("main") : QStringLiteral("open");
}
