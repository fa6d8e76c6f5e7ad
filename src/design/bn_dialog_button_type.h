// The button that closed a kit alert.
#pragma once

#include <QMetaType>

enum class BNDialogButtonType { positive, positive2, negative };

Q_DECLARE_METATYPE(BNDialogButtonType)
