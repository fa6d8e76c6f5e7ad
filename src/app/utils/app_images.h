// Where the screens' pictures are found: every picture is addressed by its file name under one folder.
#pragma once

#include <QString>

// The resource path of a picture of the application, by its file name ("icon_pdf.png").
inline QString mipmap(const QString &name)
{
    return QStringLiteral(":/assets/images/") + name;
}

// Shown while a network image loads.
inline const QString imagePlaceholder = QStringLiteral(":/assets/images/empty/placeholder.png");
// Shown while a home banner loads, or when it fails.
inline const QString imageAdPlaceholder = QStringLiteral(":/assets/images/empty/placeholder_banner.png");
// Shown when a template's cover cannot be loaded.
inline const QString imageErrorPlaceholder = QStringLiteral(":/assets/images/empty/placeholder_error.png");
