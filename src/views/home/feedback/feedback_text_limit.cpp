/*
 * Counts and cuts text in code points, so a cut never splits a surrogate pair.
 */
#include "views/home/feedback/feedback_text_limit.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace feedback_text {

int length(const QString &text)
{
    return int(text.toUcs4().size());
}

QString keepWithin(QPlainTextEdit *field, int max)
{
    QString text = field->toPlainText();
    const QList<uint> points = text.toUcs4();
    if (points.size() > max) {
        text = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), max);
        // Without the block, setPlainText would emit the field's textChanged and could re-enter a
        // handler that calls this function.
        const QSignalBlocker block(field);
        field->setPlainText(text);
        field->moveCursor(QTextCursor::End);
    }
    return text;
}

} // namespace feedback_text
