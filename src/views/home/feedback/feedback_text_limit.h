// The feedback texts' length limit, counted in code points so that an emoji counts once.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace feedback_text {

int length(const QString &text);
// Cuts the field's text back to `max` code points (caret at the end) and gives the text kept.
QString keepWithin(QPlainTextEdit *field, int max);

} // namespace feedback_text
