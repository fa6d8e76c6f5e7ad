#include "app/utils/macos_file_util.h"

QString MacosFileUtil::bookmark(const QString &)
{
    return {};
}

QString MacosFileUtil::readTemplate(const QString &)
{
    return {};
}

void MacosFileUtil::deleteTemplate(const QString &) {}

QString MacosFileUtil::writeTemplate(const QString &bookmark, const QString &text)
{
    Q_UNUSED(text);
    return bookmark;
}
