// The server's own texts for the error keys it answers with, merged into the application's tables once
// per start: downloaded, else the cached copy, else the copy shipped with the application.
#pragma once

#include "app/bean/err_locale_bean.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class ErrLocalesUtil {
public:
    static constexpr const char *gatherPath = "/api/v1/i18n/gather";
    static constexpr const char *assetPath = ":/assets/err_locales/err_locales.json";

    // The server's list, cached when it is not empty; none otherwise. Never shows a message.
    static QFuture<std::optional<QList<ErrLocaleBean>>> downloadErrLocalesData();
    // Loads the texts and merges them into the tables; failures end it silently.
    static QFuture<void> getErrLocalesData();
    // Merges each locale's texts into the table of the same code, in table order, over its own texts.
    static void merge(const QList<ErrLocaleBean> &locales);
};

// Run once after the first frame: merges the server's error texts, after which lookups see them.
QFuture<void> loadErrLocales();
