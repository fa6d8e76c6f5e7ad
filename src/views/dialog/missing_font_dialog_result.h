// How the missing-font dialog ended.
#pragma once

#include <QMetaType>

enum class MissingFontDialogResult { cancel, download_done, download_cancel };
Q_DECLARE_METATYPE(MissingFontDialogResult)
