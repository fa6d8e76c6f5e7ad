// Start-up installs every screen and refuses to go on while a dialog page has no builder: a start with one
// screen left out names the page it would have installed, rather than opening nothing at the first click.
#include "main/screens.h"
#include "views/dialog/dialog_pages.h"
#include "views/login/login_page.h"

#include "../app_test_env.h"

#include <gtest/gtest.h>

namespace {

struct StartUpRegistry : ::testing::Test {};

TEST_F(StartUpRegistry, AScreenLeftOutStopsTheStartAndNamesItsPage)
{
    app_test::openStores<StartUpRegistry>();
    dialogPages() = {};
    EXPECT_EQ(installScreens(applicationContext(), {QStringLiteral("LoginPage")}), QStringList{QStringLiteral("login")});

    LoginPage::installPage(applicationContext());
    EXPECT_EQ(missingDialogPages(), QStringList());
    // A page taken away again is missed once more, each by its own name.
    dialogPages().help = {};
    dialogPages().emoji = {};
    EXPECT_EQ(missingDialogPages(), (QStringList{QStringLiteral("help"), QStringLiteral("emoji")}));
}

} // namespace
