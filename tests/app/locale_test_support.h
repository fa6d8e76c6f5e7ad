// Puts the application in a chosen locale for one test: the system's locale, the stored language and unit,
// all restored when the scope ends.
#pragma once

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// The constructor sets the system locale and the stored choices first, then recomputes the locale
// and reloads the texts, so both steps work from the new settings; the destructor clears the
// settings and repeats those two steps in the same order. What it changes is process-wide, so
// scopes must follow one another: the end of an inner one would clear the settings of an outer
// one.
class ScopedLocale {
public:
    explicit ScopedLocale(const QString &system, const QString &storedLanguage = {},
                          std::optional<int> storedUnit = std::nullopt)
    {
        // Static, so one temporary directory backs the cache until the process ends, however many
        // scopes come and go.
        static QTemporaryDir data;
        if (!CacheHelper::isInitialized())
            CacheHelper::initUnder(data.path());
        LocaleUtil::setSystemLocale([system] { return system; });
        if (!storedLanguage.isEmpty()) {
            EXPECT_TRUE(CacheHelper::setString("KEY_LANGUAGE", storedLanguage));
        }
        if (storedUnit) {
            EXPECT_TRUE(CacheHelper::setInt("KEY_UNIT", *storedUnit));
        }
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
    ~ScopedLocale()
    {
        EXPECT_TRUE(CacheHelper::remove("KEY_LANGUAGE"));
        EXPECT_TRUE(CacheHelper::remove("KEY_UNIT"));
        LocaleUtil::setSystemLocale({});
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;
};
