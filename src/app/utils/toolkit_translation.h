// Qt's own words (its file dialog, its standard buttons and shortcut names) in the application's language.
#pragma once

#include <QString>

namespace ToolkitTranslation {

// Puts Qt's translation for `locale` ("de_DE") in place of the one before. False when the system has none
// for that language: Qt then speaks English, as it does without one.
bool follow(const QString &locale);

} // namespace ToolkitTranslation
