/*
 * Keeps at most one qtbase translator installed in the application, taking the earlier one out
 * before it looks for the next.
 */
#include "app/utils/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool ToolkitTranslation::follow(const QString &locale)
{
    // Owned by the application object, so it goes with it.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The old translator is already gone here, so a failed load leaves Qt untranslated rather than
    // in the earlier language.
    if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
