/*
 * Hands text to the system clipboard, with empty input filtered out.
 */
#include "app/utils/clipboard_util.h"

#include <QClipboard>
#include <QGuiApplication>

void copyClipboard(const QString &text)
{
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
