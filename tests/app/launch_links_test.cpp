// Web addresses go to the browser, telephone numbers to the dialler, anything else nowhere.
#include "app/utils/launch_util.h"

#include <gtest/gtest.h>

#include <vector>

class LaunchLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        LaunchUtil::setOpener({[this](const QUrl &address) { return handled.contains(address.scheme()); },
                               [this](const QUrl &address) {
                                   opened << address.toString();
                                   return true;
                               }});
    }
    void TearDown() override { LaunchUtil::resetOpener(); }

    QStringList handled = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("tel")};
    QStringList opened;
};

TEST_F(LaunchLinks, OpenUrlSendsAddressesAndNumbersToTheirHandlers)
{
    struct Case {
        const char *text;
        const char *opened; // empty: nothing opened
    };
    const std::vector<Case> cases = {
        {"https://tagwell.com/help", "https://tagwell.com/help"},
        {"www.tagwell.com", "http://www.tagwell.com"},
        {"+(86) 1380013800", "tel:+(86) 1380013800"}, // 16 characters
        {"0755 1234 56", "tel:0755 1234 56"},          // 12 characters
        {"12345678", ""},                               // 8 characters: too short for a number
        {"12345678901234567", ""},                      // 17 characters: too long
        {"tel:10086", "tel:10086"},
        {"  tel:10086  ", "tel:10086"},
        {"hello", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        opened.clear();
        const bool result = LaunchUtil::openUrl(QString::fromLatin1(c.text));
        EXPECT_EQ(opened.join(u'|'), QLatin1String(c.opened)) << c.text;
        EXPECT_EQ(result, !opened.isEmpty()) << c.text;
    }
}

TEST_F(LaunchLinks, AnAddressWithoutHandlerIsNotOpened)
{
    handled.clear();
    EXPECT_FALSE(LaunchUtil::canOpenApp(QStringLiteral("tel:10086")));
    EXPECT_FALSE(LaunchUtil::call(QStringLiteral("10086")));
    EXPECT_FALSE(LaunchUtil::canOpenApp(QString()));
    EXPECT_TRUE(opened.isEmpty());
}
