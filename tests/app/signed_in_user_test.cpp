#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>

// A listener reads the record when it is told: an edit of several fields is in place whole by then, and each
// edit, replacement or sign-out is told once.
TEST(SignedInUser, EachChangeIsToldOnceWithTheWholeRecordInPlace)
{
    SignedInUser &signedIn = SignedInUser::instance();
    signedIn.clear();
    QSignalSpy told(&signedIn, &SignedInUser::changed);
    QList<std::pair<QString, QString>> seen;
    const QMetaObject::Connection listener = QObject::connect(&signedIn, &SignedInUser::changed, [&seen] {
        seen.append({UserUtil::currentUser().pnumber, UserUtil::currentUser().pregion});
    });

    signedIn.change([](UserBean &user) {
        user.pnumber = QStringLiteral("15550100");
        user.pregion = QStringLiteral("+49");
    });
    UserBean other;
    other.id = QStringLiteral("u2");
    signedIn.set(other);
    UserUtil::resetUser();
    QObject::disconnect(listener);

    EXPECT_EQ(told.count(), 3);
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("15550100"), QStringLiteral("+49")}, {QString(), QString()}, {QString(), QString()}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(UserUtil::currentUser().id.isEmpty());
}
