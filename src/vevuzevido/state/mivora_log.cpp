#include "vevuzevido/state/mivora_log.h"

Q_LOGGING_CATEGORY(lcEditor, "tagwell.editor", QtInfoMsg)
