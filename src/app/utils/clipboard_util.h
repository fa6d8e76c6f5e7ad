// The system clipboard as the screens use it.
#pragma once

#include <QString>

// Puts the text on the clipboard; an empty text leaves the clipboard as it was.
void copyClipboard(const QString &text);
