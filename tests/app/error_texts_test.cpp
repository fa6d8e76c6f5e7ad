#include "app/generated/app_translation.h"
#include "app/utils/err_locales_util.h"
#include "net_test_support.h"

namespace {

using namespace net_test;

// Each case merges into fresh tables and a fresh cache.
class ErrorTextsTest : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        saved = AppTranslation::translations();
        QFile::remove(CacheHelper::getJsonFilePath());
    }
    void TearDown() override
    {
        AppTranslation::translations() = saved;
        QFile::remove(CacheHelper::getJsonFilePath());
        NetClientTest::TearDown();
    }
    static Json table(const char *code, Json texts)
    {
        Json i18ns = Json::array();
        for (const auto &[name, value] : texts.items())
            i18ns.push_back({{"name", name}, {"value", value}});
        return {{"locale", {{"code", code}}}, {"i18ns", i18ns}};
    }
    static QString text(const char *key, const char *code) { return AppTranslation::text(key, code); }

    AppTranslations saved;
};

TEST_F(ErrorTextsTest, AServerTextReplacesAKeyInItsLanguageOnly)
{
    const QString english = text("dialog_net_error", "en_US");
    server.setDocument("err_locales",
                       Json::array({table("de_DE", {{"dialog_net_error", "Netz weg"}, {"X_ERR", "x"}}),
                                    table("de_DE", {{"dialog_net_error", "ignored"}}),
                                    table("xx_XX", {{"ONLY_XX", "dropped"}})}));
    waitFor(loadErrLocales());
    EXPECT_EQ(text("dialog_net_error", "de_DE"), "Netz weg");
    EXPECT_EQ(text("X_ERR", "de_DE"), "x");
    EXPECT_EQ(text("dialog_net_error", "en_US"), english);
    EXPECT_EQ(text("ONLY_XX", "en_US"), "ONLY_XX");
    EXPECT_EQ(AppTranslation::translations().size(), saved.size());

    // The download was cached; the next start without a server reads it.
    AppTranslation::translations() = saved;
    server.script(ErrLocalesUtil::gatherPath, {0, {}, {}, {}, 0, true});
    waitFor(ErrLocalesUtil::getErrLocalesData());
    EXPECT_EQ(text("dialog_net_error", "de_DE"), "Netz weg");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ErrorTextsTest, FallsBackToTheShippedCopyAndAnEmptyCacheMeansNoTexts)
{
    server.script(ErrLocalesUtil::gatherPath, {500, {}, {}, {}, 0, false});
    waitFor(ErrLocalesUtil::getErrLocalesData());
    EXPECT_EQ(text("NO_LOGIN", "en_US"), "Please sign in again");

    AppTranslation::translations() = saved;
    QFile empty(CacheHelper::getJsonFilePath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    waitFor(ErrLocalesUtil::getErrLocalesData());
    EXPECT_EQ(text("NO_LOGIN", "en_US"), "NO_LOGIN");

    // An empty list from the server keeps the cache as it is.
    server.clearScript(ErrLocalesUtil::gatherPath);
    server.setDocument("err_locales", Json::array());
    waitFor(ErrLocalesUtil::getErrLocalesData());
    EXPECT_EQ(QFileInfo(CacheHelper::getJsonFilePath()).size(), 0);
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
